// System services a host may register with the engine (PDSDK_SetSysCallbacks).
#pragma once

class IPDF_SysCallbacks {
public:
    // A folder for files the engine exports, given a prefix.
    virtual const char16_t* GetExportFolder(const char16_t* prefix) = 0;
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    // The path of a new file for the folder answered above; the engine creates and writes it.
    virtual const char16_t* GetExportFilePath(const char16_t* folder, const char16_t* prefix, int flags) = 0;
    virtual ~IPDF_SysCallbacks() = default;
};
