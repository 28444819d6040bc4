#pragma once
// One counted reference to an automation object, given back when it is replaced or when the
// holder goes.
#include "platform/com/Dispatch.h"

class TQorHeldObject
{
public:
    TQorHeldObject() = default;
    TQorHeldObject(const TQorHeldObject &) = delete;
    TQorHeldObject &operator=(const TQorHeldObject &) = delete;
    ~TQorHeldObject() { Reset(nullptr); }

    // Takes over a reference that the caller owns; the one held before is released.
    void Reset(com::Dispatch *AOwned)
    {
        com::Dispatch *previous = FObject;
        FObject = AOwned;
        if (previous)
            previous->Release();
    }
    // Holds the object with a reference of its own.
    void Share(com::Dispatch *AObject)
    {
        if (AObject)
            AObject->AddRef();
        Reset(AObject);
    }
    com::Dispatch *Get() const { return FObject; }

private:
    com::Dispatch *FObject = nullptr;
};
