// PdfSignInfo: what a signature says of its signer and how its field looks, as the caller
// of the signer set it.
#pragma once

#include <string>

class IPDF_SignCallback;

struct PdfSignInfo {
    std::u16string name;       // the signature's "Name"
    std::u16string location;   // "Location"
    std::u16string text3;      // kept for the caller
    std::u16string text4;      // kept for the caller
    std::u16string text5;      // kept for the caller
    std::u16string reason;     // "Reason"
    std::u16string imagePath;  // the picture the field shows; empty for none
    int flag1 = 1;             // kept for the caller
    int flag2 = 0;             // kept for the caller
    float scale = 1.0f;        // kept for the caller
    int flag3 = 1;             // kept for the caller
    // Above 0 the signature certifies the document with this DocMDP permission.
    int docMdpPermission = 0;
    IPDF_SignCallback* callback = nullptr;  // not owned
};
