// How the tables other software reads (CGATS, CSV, JSON) write a number.
#pragma once

#include <QLocale>
#include <QString>

// Plain decimal digits, never an exponent (Little CMS reads "9e-04" as 0), as
// few as read back as the same value. A value that is exactly a 32-bit float,
// as the documents' own values are held, gets the float's digits: "17.64167",
// not the "17.64167022705078" of the same value read as a double; any other
// value, one computed from spectra say, gets the double's.
QString numberText(double value);
// The value numberText's digits stand for: a float's digits read as a double.
double valueOfNumberText(double value);

// As people read a number: so many decimals and a full stop whatever the
// locale, as "%.*f" writes it, but a value that shows as zero shows no sign,
// for "-0.0000" would tell of a difference there is none of.
QString fixedText(double value, int decimals);

// fixedText in the locale's digits and decimal sign ("0,0943" in German), with
// no group separator and never "-0,0000": for what the window shows.
QString localeFixedText(double value, int decimals, const QLocale& locale = QLocale());

// What parts numbers in a list: ", " after full stops, "; " after decimal commas.
QString numbersParting(const QLocale& locale = QLocale());
