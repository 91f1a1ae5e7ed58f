#pragma once

// What the kernel knows of one of its modules. The accessors of GlobalContainer always give an
// object; a module that is not loaded answers "absent".
class ZRKernelModule {
public:
    virtual ~ZRKernelModule() = default;
    virtual bool IsPresent() const = 0; // operation 0
    virtual int Kind() const = 0;       // operation 1: of the 3D module, 1 or 2
};

// The places in the session where loaded modules announce themselves.
enum class ZRModuleSlot { Edit, LT, Annotate, VariableEditor, ThreeD };
