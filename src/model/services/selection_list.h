#pragma once
// A list of elements in the order they joined it, as a window's selection lists keep them,
// that also answers "is this element in it?" in constant time: pasting or selecting tens of
// thousands of elements asks that once or more for each of them.
#include <QHash>
#include <QList>

#include <initializer_list>

#include "common/list_removal.h"

class CDrawObj;

class SelectionList {
public:
    using List = QList<CDrawObj*>;
    using const_iterator = List::const_iterator;

    SelectionList() = default;
    explicit SelectionList(const List& elements) { Assign(elements); }
    SelectionList& operator=(const List& elements)
    {
        Assign(elements);
        return *this;
    }
    SelectionList& operator=(std::initializer_list<CDrawObj*> elements)
    {
        Assign(List(elements));
        return *this;
    }

    operator const List&() const { return m_list; }
    const List& toList() const { return m_list; }

    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }
    const_iterator cbegin() const { return m_list.cbegin(); }
    const_iterator cend() const { return m_list.cend(); }
    qsizetype size() const { return m_list.size(); }
    qsizetype count() const { return m_list.size(); }
    qsizetype count(const CDrawObj* element) const { return m_count.value(element); }
    bool isEmpty() const { return m_list.isEmpty(); }
    CDrawObj* value(qsizetype i) const { return m_list.value(i); }
    CDrawObj* first() const { return m_list.first(); }
    CDrawObj* last() const { return m_list.last(); }

    bool contains(const CDrawObj* element) const { return m_count.contains(element); }
    void append(CDrawObj* element)
    {
        m_list.append(element);
        ++m_count[element];
    }
    // Removes every occurrence; the number removed.
    qsizetype removeAll(const CDrawObj* element)
    {
        const auto found = m_count.constFind(element);
        if (found == m_count.cend())
            return 0;
        const int occurrences = found.value();
        m_count.erase(found);
        if (occurrences > 1)
            return m_list.removeAll(element);
        // Deleting a whole selection takes its elements off near its ends.
        return RemoveOneNearEnds(m_list, element) ? 1 : 0;
    }
    // Room for `count` elements in all, taken before a large selection is made.
    void reserve(qsizetype count)
    {
        m_list.reserve(count);
        m_count.reserve(count);
    }
    void clear()
    {
        m_list.clear();
        m_count.clear();
    }

    friend bool operator==(const SelectionList& a, const List& b) { return a.m_list == b; }
    friend bool operator==(const List& a, const SelectionList& b) { return a == b.m_list; }
    friend bool operator==(const SelectionList& a, const SelectionList& b) { return a.m_list == b.m_list; }

private:
    void Assign(const List& elements)
    {
        m_list = elements;
        m_count.clear();
        for (CDrawObj* e : elements)
            ++m_count[e];
    }

    List m_list;
    QHash<const CDrawObj*, int> m_count; // occurrences of each element
};
