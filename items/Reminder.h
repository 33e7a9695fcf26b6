#pragma once
// CReminder: something due for a car on a date, at an odometer reading, or at whichever
// comes first. Owned by the car header that lists it.

#include "calc/Date.h"

#include <QString>
#include <cstdint>

class CReminder {
public:
    enum Type : int32_t { kByMileage = 0, kByDate = 1, kByDateOrMileage = 2 };

    CReminder(); // by date, due today
    virtual ~CReminder() = default;

    int32_t Type() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    CDate DueDate() const { return m_dueDate; }
    void SetDueDate(CDate date) { m_dueDate = date; }
    uint32_t DueOdometer() const { return m_dueOdometer; } // tenths
    void SetDueOdometer(uint32_t odometer) { m_dueOdometer = odometer; }
    int32_t RepeatDays() const { return m_repeatDays; }
    void SetRepeatDays(int32_t days) { m_repeatDays = days; }
    uint32_t RepeatMileage() const { return m_repeatMileage; } // tenths
    void SetRepeatMileage(uint32_t mileage) { m_repeatMileage = mileage; }
    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& Category() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }

    bool IsDateBased() const { return m_type == kByDate || m_type == kByDateOrMileage; }
    bool IsMileageBased() const { return m_type == kByMileage || m_type == kByDateOrMileage; }
    bool Repeats() const { return m_repeatDays != 0 || m_repeatMileage != 0; }

    // Both true: by date or mileage; one: that kind; neither: the type stays.
    void SetKind(bool dateBased, bool mileageBased);
    // Due on or before today by date, or at or above its odometer by mileage.
    bool IsDue(CDate today, uint32_t odometer) const;
    // After a confirmation: the next due date counts from today, the next due odometer
    // from the given odometer.
    void Reschedule(CDate today, uint32_t odometer);
    QString ListText() const;
    QString DueText() const;

    // Length inside the car header's list: 34 + category + title, rounded up to 4.
    uint32_t BlobSize() const;
    void WriteBlob(uint8_t* destination) const;
    // False when the bytes are no reminder (wrong magic, or too short to hold one).
    bool ReadBlob(const uint8_t* bytes, uint32_t length);

private:
    int32_t m_type = kByDate;
    CDate m_dueDate;
    uint32_t m_dueOdometer = 0;
    int32_t m_repeatDays = 0;
    uint32_t m_repeatMileage = 0;
    QString m_title;
    QString m_category;
};
