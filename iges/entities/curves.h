#pragma once

#include "entity.h"

namespace iges {

class cIGES124;

class cIGES100 : public cIGES000 { // circular arc
public:
    explicit cIGES100(int store = kAppendToStore);
    IgesPoint GetStart() const;
    IgesPoint GetEnd() const;
    IgesPoint GetCentre() const;
    IgesPoint GetNormal() const;
    IgesPoint GetXAxis() const;
    double GetRadius() const;
    double ZT = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES102 : public cIGES000 { // composite curve
public:
    explicit cIGES102(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    void AddMember(int32_t de);
    OwnedAggr members;
};

class cIGES104 : public cIGES000 { // conic arc
public:
    explicit cIGES104(int store = kAppendToStore);
    double A = 1, B = 0, C = 1, D = 0, E = 0, F = 0, ZT = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES106 : public cIGES000 { // copious data
public:
    explicit cIGES106(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    int GetPointCount() const;
    // Points i and (when next is given) i + 1, 0-based; false when they do not exist.
    bool GetSegment(int i, IgesPoint& point, IgesPoint* next = nullptr) const;
    int32_t IP = 0;
    double ZT = 0;
    OwnedAggr coordinates;
};

class cIGES110 : public cIGES000 { // line
public:
    explicit cIGES110(int store = kAppendToStore);
    IgesPoint GetStart() const;
    IgesPoint GetEnd() const;
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES112 : public cIGES000 { // parametric spline curve
public:
    explicit cIGES112(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // The 12 coefficients of segment i; 0 when there is no such segment.
    int GetSegment(int i, double coefficients[12]) const;
    int32_t CTYPE = 6, H = 1, NDIM = 3, N = 0;
    OwnedAggr breakPoints;
    OwnedAggr coefficients;
    std::array<double, 12> TP = {}; // TPX0 .. TPZ3
};

class cIGES116 : public cIGES000 { // point
public:
    explicit cIGES116(int store = kAppendToStore);
    double X = 0, Y = 0, Z = 0;
    int32_t PTR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES123 : public cIGES000 { // direction
public:
    explicit cIGES123(int store = kAppendToStore);
    double X = 0, Y = 0, Z = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES124 : public cIGES000 { // transformation matrix
public:
    explicit cIGES124(int store = kAppendToStore);
    IgesPoint TransformPoint(const IgesPoint& p) const;
    IgesPoint GetXAxis() const { return {R11, R21, R31}; }
    IgesPoint GetZAxis() const { return {R13, R23, R33}; }
    double R11 = 1, R12 = 0, R13 = 0, T1 = 0;
    double R21 = 0, R22 = 1, R23 = 0, T2 = 0;
    double R31 = 0, R32 = 0, R33 = 1, T3 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

// Imported curves keep knots, weights and poles in aggregates; exported ones in the arrays, which
// AppendParameters writes when they hold poles.
class cIGES126 : public cIGES000 { // rational B-spline curve
public:
    explicit cIGES126(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    void AddKnot(double value, int count);
    void AddPole(double x, double y, double z, double weight);
    int32_t K = -1, M = 3, PROP1 = 0, PROP2 = 0, PROP3 = 0, PROP4 = 0;
    OwnedAggr knots;
    OwnedAggr weights;
    OwnedAggr controlPoints;
    double V0 = 0, V1 = 1, XNORM = 0, YNORM = 0, ZNORM = 0;
    std::vector<double> exportKnots;
    std::vector<double> exportWeights;
    std::vector<double> exportPoles;
};

class cIGES141 : public cIGES000 { // boundary
public:
    explicit cIGES141(int store = kAppendToStore);
    ~cIGES141() override;
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    int32_t TYPE = 0, PREF = 0, SPTR = 0;
    // Triples: CRVPT, SENSE, handle of the list of parameter-space curves (0 when none).
    OwnedAggr curves;
};

class cIGES142 : public cIGES000 { // curve on a parametric surface
public:
    explicit cIGES142(int store = kAppendToStore);
    int32_t CRTN = 0, SPTR = 0, BPTR = 0, CPTR = 0, PREF = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

} // namespace iges
