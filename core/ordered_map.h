#pragma once

#include <QHash>
#include <QList>

// A dictionary that remembers the order in which keys were added.
template<typename Key, typename Value>
class OrderedMap
{
public:
    void insert(const Key &key, const Value &value)
    {
        if (!m_values.contains(key))
            m_order.append(key);
        m_values.insert(key, value);
    }
    bool remove(const Key &key)
    {
        if (!m_values.remove(key))
            return false;
        m_order.removeOne(key);
        return true;
    }
    bool contains(const Key &key) const { return m_values.contains(key); }
    Value value(const Key &key, const Value &fallback = Value()) const
    {
        return m_values.value(key, fallback);
    }
    // Keys in the order they were added.
    const QList<Key> &keys() const { return m_order; }
    QList<Value> values() const
    {
        QList<Value> result;
        result.reserve(m_order.size());
        for (const Key &key : m_order)
            result.append(m_values.value(key));
        return result;
    }
    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    void clear()
    {
        m_order.clear();
        m_values.clear();
    }
    // Moves a key to a new position (for reordering displays).
    void move(qsizetype from, qsizetype to) { m_order.move(from, to); }

private:
    QList<Key> m_order;
    QHash<Key, Value> m_values;
};
