// Ownership of engine objects the program made: released through their Release operation,
// viewers through Destroy.
#pragma once

#include <memory>

template <typename T>
struct EngineRelease {
    void operator()(T* object) const {
        if (object)
            object->Release();
    }
};

template <typename T>
using EngineHandle = std::unique_ptr<T, EngineRelease<T>>;
