#pragma once
// Base of every class that the model file, the undo snapshots and the clipboard stream
// store by class name.
class Archive;

class CObject
{
public:
    CObject() = default;
    virtual ~CObject() = default;

    // Objects are owned in one place and never copied by accident; classes that need a
    // copy (clones for a generation job) say so explicitly.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Writes the object's record when the archive stores, reads it when it loads.
    // The class tag is written and read by Archive::WriteObject / ReadObject, not here.
    virtual void Serialize(Archive& ar);

    // The name under which the object's class is registered (class_registry.h), the
    // name the archive stores; "CObject" for a class that is not registered.
    const char* GetRuntimeClassName() const;
};
