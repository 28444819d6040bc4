#pragma once
// The kinds of value a data set's column holds.

namespace dac {

enum class FieldType {
    Unknown,
    Integer,   // TINYINT … BIGINT, YEAR, BIT
    Float,     // FLOAT, DOUBLE
    Decimal,   // DECIMAL: the exact text of the server is kept
    String,    // CHAR, VARCHAR, TEXT, ENUM, SET, JSON
    Date,
    Time,
    DateTime,  // DATETIME, TIMESTAMP
    Blob       // binary data
};

// A column of numbers with a fractional part (FLOAT, DOUBLE, DECIMAL).
inline bool IsFractional(FieldType type) { return type == FieldType::Float || type == FieldType::Decimal; }

} // namespace dac
