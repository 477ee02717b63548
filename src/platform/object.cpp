#include "platform/object.h"

#include <typeinfo>

#include "platform/class_registry.h"

void CObject::Serialize(Archive&)
{
}

const char* CObject::GetRuntimeClassName() const
{
    // Looked up by dynamic type, so that a class can never report its base's name.
    const SerialClass* serialClass = ClassRegistry::Instance().FindByType(typeid(*this));
    return serialClass ? serialClass->name.constData() : "CObject";
}
