#pragma once
// CRecurringCost: a cost that falls due every `interval` months from its start date up to
// its end date. Never written into the log: wherever costs are summed over a period, the
// amounts of its due dates in that period are added. Owned by the car header that lists it.

#include "calc/Date.h"

#include <QString>
#include <cstdint>

class CByteBuffer;

class CRecurringCost {
public:
    CRecurringCost(); // starts today, ends in 12 months, every 12 months, amount 0
    virtual ~CRecurringCost() = default;

    CDate StartDate() const { return m_startDate; }
    void SetStartDate(CDate date) { m_startDate = date; }
    CDate EndDate() const { return m_endDate; }
    void SetEndDate(CDate date) { m_endDate = date; }
    int32_t Interval() const { return m_interval; } // months
    void SetInterval(int32_t months) { m_interval = months; }
    uint32_t Amount() const { return m_amount; } // hundredths of the home currency
    void SetAmount(uint32_t amount) { m_amount = amount; }
    const QString& Category() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

    // The first 30 characters of the title, " ", start "-" end, ":", the whole amount.
    QString ListText() const;
    // True when the name is empty or equals the category, letter case ignored.
    bool MatchesCategory(const QString& name) const;
    // The amount of every due date from firstDay to lastDay, both included (hundredths); a
    // 64-bit sum, as many due dates of a large amount pass 2^32.
    uint64_t AmountInSpan(CDate firstDay, CDate lastDay) const;
    // AmountInSpan of the calendar month holding the date (at most one amount).
    uint32_t AmountInMonth(CDate date) const;

    // Length of the form inside the car header's list: 34 + category + title characters.
    uint32_t BlobSize() const;
    // Writes BlobSize() bytes to destination.
    void WriteBlob(uint8_t* destination) const;
    // False when the bytes are no recurring cost (wrong magic, or too short to hold one).
    bool ReadBlob(const uint8_t* bytes, uint32_t length);

    // The record of an exported Palm file; the buffer's category name is the item's category.
    void Pack(CByteBuffer& buffer) const;
    // False when the record is too short to hold a recurring cost or a date names no day.
    bool Unpack(const CByteBuffer& buffer);
    static bool IsPackedRecurringCost(const CByteBuffer& buffer);

private:
    CDate m_startDate;
    CDate m_endDate;
    int32_t m_interval = 12;
    uint32_t m_amount = 0;
    QString m_category;
    QString m_title;
};
