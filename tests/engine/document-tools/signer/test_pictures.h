// Picture files for the signer's tests; pictures of one colour come from the writer tests'
// helpers (engine/writer/image_files.h).
#pragma once

#include <string>

namespace signer_test {

// A photograph of a signature on white paper: white, with a dark stroke across the middle
// (from an eighth to seven eighths of the width, a quarter to three quarters of the height).
std::string SignatureJpeg(int width, int height);

}  // namespace signer_test
