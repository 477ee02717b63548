#pragma once
// Class name -> factory table through which the archive recreates stored objects.
//
// Registration is explicit (registerSerialClasses() in src/model/serial_classes.cpp):
//     RegisterSerialClass<CDrawEntite>("CDrawEntite");
// Registering the same class under the same name again is harmless.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

// The one schema number every stored class carries.
constexpr quint16 SERIAL_SCHEMA = 0;

struct SerialClass {
    using Factory = std::unique_ptr<CObject> (*)();

    QByteArray name;   // stored in 8-bit characters, e.g. "CDrawEntite"
    quint16 schema = SERIAL_SCHEMA;
    std::type_index type;
    Factory create;    // a default-constructed object of the class
};

class ClassRegistry
{
public:
    static ClassRegistry& Instance();

    // Adds a class; returns false (and changes nothing) when the name or the type is
    // already registered for something else. Prefer RegisterSerialClass<T>().
    bool Register(const QByteArray& name, std::type_index type, SerialClass::Factory create);

    // Null when unknown. The entries live as long as the process.
    const SerialClass* FindByName(QByteArrayView name) const;
    const SerialClass* FindByType(std::type_index type) const;

    // Registered names in order of registration.
    QList<QByteArray> ClassNames() const;

private:
    ClassRegistry() = default;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<SerialClass>> m_classes;
    QHash<QByteArray, const SerialClass*> m_byName;
    std::unordered_map<std::type_index, const SerialClass*> m_byType;
};

template<class T>
bool RegisterSerialClass(const char* name)
{
    static_assert(std::is_base_of_v<CObject, T>, "a stored class derives from CObject");
    static_assert(std::is_default_constructible_v<T>, "the archive creates objects empty");
    return ClassRegistry::Instance().Register(QByteArray(name), typeid(T),
        []() -> std::unique_ptr<CObject> { return std::make_unique<T>(); });
}
