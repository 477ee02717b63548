/*
 * Leads from a stored class name or a C++ type to the one entry holding the factory for empty
 * objects. A vector owns the entries, and the two indexes beside it hold plain pointers to them.
 * All three change together under one mutex.
 */
#include "platform/class_registry.h"

ClassRegistry& ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::Register(const QByteArray& name, std::type_index type,
                             SerialClass::Factory create)
{
    std::lock_guard lock(m_mutex);
    const SerialClass* const byName = m_byName.value(name);
    const auto byType = m_byType.find(type);
    if (byName || byType != m_byType.end()) {
        // Idempotent for the same pair; a clash is refused so that the first stays valid.
        return byType != m_byType.end() && byName == byType->second;
    }
    // Each entry has its own heap block, so the pointers in both indexes and those handed to
    // callers stay valid while the vector grows.
    auto entry = std::make_unique<SerialClass>(
        SerialClass{name, SERIAL_SCHEMA, type, create});
    m_byName.insert(name, entry.get());
    m_byType.emplace(type, entry.get());
    m_classes.push_back(std::move(entry));
    return true;
}

const SerialClass* ClassRegistry::FindByName(QByteArrayView name) const
{
    std::lock_guard lock(m_mutex);
    // A name not in the table yields the default value, a null pointer.
    return m_byName.value(name.toByteArray());
}

const SerialClass* ClassRegistry::FindByType(std::type_index type) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

QList<QByteArray> ClassRegistry::ClassNames() const
{
    std::lock_guard lock(m_mutex);
    QList<QByteArray> names;
    names.reserve(qsizetype(m_classes.size()));
    for (const auto& serialClass : m_classes)
        names.append(serialClass->name);
    return names;
}
