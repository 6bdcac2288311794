#pragma once

// One point of a black-generation curve: input x, output y.
class BlackCoordinate
{
public:
    BlackCoordinate(double x, double y);
    ~BlackCoordinate() = default;

    void setCoordinate(double x, double y);
    double x() const { return m_x; }
    double y() const { return m_y; }

private:
    double m_x;
    double m_y;
};

// UCR/GCR strength codes: 0 to 7 from Light- to Max, 8 a custom curve, -1 an
// invalid choice. A choice index and its strength code are the same on 0 to 8.
int ucrGcrStrengthFromIndex(int index);
int ucrGcrIndexFromStrength(int code);
