#pragma once
// CItemList: the owned items of one kind that a car keeps besides its log (its reminders,
// its recurring costs), addressed by their position in the car's order. A position out of
// range finds no item and changes nothing, so a stale row of a list dialog cannot reach
// another item's memory.

#include <memory>
#include <vector>

template <typename Item> class CItemList final {
public:
    using Items = std::vector<std::unique_ptr<Item>>;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const Items& All() const { return m_items; }
    Item* At(int i) const { return i >= 0 && i < Count() ? m_items[size_t(i)].get() : nullptr; }

    // A null item is not appended.
    void Append(std::unique_ptr<Item> item) {
        if (item)
            m_items.push_back(std::move(item));
    }
    void Remove(int i) {
        if (i >= 0 && i < Count())
            m_items.erase(m_items.begin() + i);
    }
    // Copies of the other list's items, after this list's own.
    void AppendCopiesOf(const CItemList& other) {
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<Item>(*item));
    }
    void Assign(Items items) { m_items = std::move(items); }
    void Clear() { m_items.clear(); }

private:
    Items m_items;
};
