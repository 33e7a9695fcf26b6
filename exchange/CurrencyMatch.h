#pragma once
// Whether two currency texts name the same money: equal with letter case ignored, or an ISO
// code and a sign the locales of the world give that currency ("EUR" and "€"). Car
// currencies are free text typed by the user; files name theirs by code or by sign.

#include <QString>

bool IsSameCurrency(const QString& a, const QString& b);
