#pragma once

// A failed step of a calibration operation, carrying its result code.
class MeasureException
{
public:
    explicit MeasureException(int code) : m_code(code) {}
    virtual ~MeasureException() = default;

    int code() const { return m_code; }

private:
    int m_code;
};
