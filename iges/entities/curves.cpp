/*
 * Moves the parameters of IGES curve, point, direction and matrix entities between members and the
 * record, and answers geometric queries on them. Entities with a fixed parameter list name their
 * members once, in record order, in Exchange. Those with variable-length lists pair
 * AppendParameters with ParseParameters, which must agree on order and counts; parsed lists go to
 * the aggregate store, and a parse returns 0 on failure. The end points and centre of arcs and
 * lines are mapped through the entity's matrix, looked up again at each call, so that matrix must
 * be reachable through GetEntity by then.
 */
#include "entities/curves.h"

#include <cmath>

namespace iges {

namespace {

// The entity's transformation matrix, when its pointer names one.
const cIGES124* MatrixOf(const cIGES000& e) {
    if (e.transformMatrix <= 0)
        return nullptr;
    cIGES000* m = GetEntity(e.transformMatrix);
    // The type check makes the downcast valid. A number that names nothing, or another type,
    // counts as no matrix, so callers then get unmapped coordinates and no error.
    return m && m->GetType() == 124 ? static_cast<const cIGES124*>(m) : nullptr;
}

IgesPoint Mapped(const cIGES000& e, IgesPoint p) {
    const cIGES124* m = MatrixOf(e);
    return m ? m->TransformPoint(p) : p;
}

} // namespace

cIGES100::cIGES100(int store) : cIGES000(store) {
    type = 100;
}

void cIGES100::Exchange(ParamExchange& x) {
    x.Real(ZT).Real(X1).Real(Y1).Real(X2).Real(Y2).Real(X3).Real(Y3);
}

IgesPoint cIGES100::GetStart() const {
    return Mapped(*this, {X2, Y2, ZT});
}
IgesPoint cIGES100::GetEnd() const {
    return Mapped(*this, {X3, Y3, ZT});
}
IgesPoint cIGES100::GetCentre() const {
    return Mapped(*this, {X1, Y1, ZT});
}

IgesPoint cIGES100::GetNormal() const {
    const cIGES124* m = MatrixOf(*this);
    return m ? m->GetZAxis() : IgesPoint{0, 0, 1};
}

// Without a matrix the vector has the length of the radius, not 1.
IgesPoint cIGES100::GetXAxis() const {
    const cIGES124* m = MatrixOf(*this);
    return m ? m->GetXAxis() : IgesPoint{GetRadius(), 0, 0};
}

// Measured between centre and start point in the arc's own plane, before any matrix: centre (1, 1)
// and start (4, 5) give 5.
double cIGES100::GetRadius() const {
    return std::hypot(X2 - X1, Y2 - Y1);
}

cIGES102::cIGES102(int store) : cIGES000(store) {
    type = 102;
}

void cIGES102::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(members);
    s.WritePointer(static_cast<int32_t>(list.size()));
    for (int32_t de : list)
        s.WritePointer(de);
}

// The count is read as an argument, so it is consumed before ReadIntsInto reads the entries after
// it.
int cIGES102::ParseParameters(ParamStream& s) {
    return ReadIntsInto(s, s.ReadPointer(), members);
}

// A number that names no entity is dropped without notice. A known member is marked as physically
// dependent on this curve before it joins the list.
void cIGES102::AddMember(int32_t de) {
    cIGES000* member = GetEntity(de);
    if (!member)
        return;
    member->subordinateSwitch = 1;
    AppendToAggr(members, aggr_code::kInt, de);
}

cIGES104::cIGES104(int store) : cIGES000(store) {
    type = 104;
}

void cIGES104::Exchange(ParamExchange& x) {
    x.Real(A).Real(B).Real(C).Real(D).Real(E).Real(F).Real(ZT).Real(X1).Real(Y1).Real(X2).Real(Y2);
}

cIGES106::cIGES106(int store) : cIGES000(store) {
    type = 106;
}

namespace {

// Coordinates per point of a copious-data entity by IP; 1 for the forms this system does not model.
int Stride(int32_t ip) {
    switch (ip) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 6;
    // Never 0, because callers divide by the stride.
    default:
        return 1;
    }
}

} // namespace

void cIGES106::AppendParameters(ParamStream& s) {
    const std::vector<double> list = AggrReals(coordinates);
    s.WriteInt(IP);
    // The record counts points, not reals: six reals with IP 2 are written as 2.
    s.WritePointer(static_cast<int32_t>(list.size() / Stride(IP)));
    if (IP == 1)
        s.WriteReal(ZT);
    for (double v : list)
        s.WriteReal(v);
}

// IP has to come first, since it decides both whether ZT follows the count and how many reals make
// a point. IP 3 with 4 points reads 24 reals; the product is formed in 64 bits.
int cIGES106::ParseParameters(ParamStream& s) {
    IP = s.ReadInt();
    const int64_t n = NonNegative(s.ReadPointer());
    if (IP == 1)
        ZT = s.ReadReal();
    return ReadRealsInto(s, n * Stride(IP), coordinates);
}

// The -1 for other values of IP makes GetSegment refuse every index.
int cIGES106::GetPointCount() const {
    const int stride = Stride(IP);
    return IP >= 1 && IP <= 3 ? coordinates.Count() / stride : -1;
}

// Asking for next also requires a following point: with 3 points, index 2 succeeds alone but fails
// with next. A refusal leaves both outputs untouched. Points are returned as stored, without the
// entity's matrix.
bool cIGES106::GetSegment(int i, IgesPoint& point, IgesPoint* next) const {
    const int count = GetPointCount();
    if (i < 0 || i >= count || (next && i + 1 >= count))
        return false;
    // With IP 3 only the first three of six reals are used: point 1 reads elements 6, 7 and 8 and
    // skips 9 to 11.
    const int stride = Stride(IP);
    auto at = [&](int p) {
        IgesPoint q;
        GetAggrByIndex(coordinates, p * stride, aggr_code::kReal, &q.x);
        GetAggrByIndex(coordinates, p * stride + 1, aggr_code::kReal, &q.y);
        if (IP == 1)
            q.z = ZT;
        else
            GetAggrByIndex(coordinates, p * stride + 2, aggr_code::kReal, &q.z);
        return q;
    };
    point = at(i);
    if (next)
        *next = at(i + 1);
    return true;
}

cIGES110::cIGES110(int store) : cIGES000(store) {
    type = 110;
}

void cIGES110::Exchange(ParamExchange& x) {
    x.Real(X1).Real(Y1).Real(Z1).Real(X2).Real(Y2).Real(Z2);
}

IgesPoint cIGES110::GetStart() const {
    return Mapped(*this, {X1, Y1, Z1});
}
IgesPoint cIGES110::GetEnd() const {
    return Mapped(*this, {X2, Y2, Z2});
}

cIGES112::cIGES112(int store) : cIGES000(store) {
    type = 112;
}

void cIGES112::AppendParameters(ParamStream& s) {
    const std::vector<double> t = AggrReals(breakPoints);
    s.WriteInt(CTYPE);
    s.WriteInt(H);
    s.WriteInt(NDIM);
    // The segment count comes from the break points, one fewer than their number, and not from N.
    // An empty list writes -1, for which ParseParameters reads no break points.
    s.WriteInt(static_cast<int32_t>(t.size()) - 1);
    for (double v : t)
        s.WriteReal(v);
    for (double v : AggrReals(coefficients))
        s.WriteReal(v);
    for (double v : TP)
        s.WriteReal(v);
}

int cIGES112::ParseParameters(ParamStream& s) {
    CTYPE = s.ReadInt();
    H = s.ReadInt();
    NDIM = s.ReadInt();
    N = s.ReadInt();
    // N segments have N + 1 break points and 12 coefficients each, so N = 2 reads 3 and then 24
    // reals. The sum is widened first, so the largest N cannot overflow.
    if (N >= 0 && !ReadRealsInto(s, int64_t{N} + 1, breakPoints))
        return 0;
    if (!ReadRealsInto(s, 12 * NonNegative(N), coefficients))
        return 0;
    for (double& v : TP)
        v = s.ReadReal();
    return s.Failed() ? 0 : 1;
}

// Segment i occupies elements 12 * i to 12 * i + 11, so segment 1 starts at 12. An index outside 0
// to N - 1 returns 0 and leaves c alone.
int cIGES112::GetSegment(int i, double c[12]) const {
    if (i < 0 || i >= N)
        return 0;
    for (int k = 0; k < 12; ++k)
        GetAggrByIndex(coefficients, 12 * i + k, aggr_code::kReal, &c[k]);
    return 1;
}

cIGES116::cIGES116(int store) : cIGES000(store) {
    type = 116;
}

void cIGES116::Exchange(ParamExchange& x) {
    x.Real(X).Real(Y).Real(Z).Pointer(PTR);
}

cIGES123::cIGES123(int store) : cIGES000(store) {
    type = 123;
    subordinateSwitch = 1;
    entityUse = 2;
}

void cIGES123::Exchange(ParamExchange& x) {
    x.Real(X).Real(Y).Real(Z);
}

cIGES124::cIGES124(int store) : cIGES000(store) {
    type = 124;
}

// Row by row, with each row's translation after its three rotation terms.
void cIGES124::Exchange(ParamExchange& x) {
    x.Real(R11).Real(R12).Real(R13).Real(T1);
    x.Real(R21).Real(R22).Real(R23).Real(T2);
    x.Real(R31).Real(R32).Real(R33).Real(T3);
}

// Rotates first, then translates. With R12 = -1, R21 = R33 = 1, T1 = 10 and the rest 0, (1, 2, 3)
// becomes (8, 1, 3).
IgesPoint cIGES124::TransformPoint(const IgesPoint& p) const {
    return {R11 * p.x + R12 * p.y + R13 * p.z + T1, R21 * p.x + R22 * p.y + R23 * p.z + T2,
            R31 * p.x + R32 * p.y + R33 * p.z + T3};
}

cIGES126::cIGES126(int store) : cIGES000(store) {
    type = 126;
}

void cIGES126::AddKnot(double value, int count) {
    // A negative count would convert to a huge unsigned size, so it adds nothing instead.
    exportKnots.insert(exportKnots.end(), count > 0 ? count : 0, value);
}

// Weight and coordinates are added together, which keeps one weight per three coordinates.
void cIGES126::AddPole(double x, double y, double z, double weight) {
    exportWeights.push_back(weight);
    exportPoles.insert(exportPoles.end(), {x, y, z});
}

void cIGES126::AppendParameters(ParamStream& s) {
    // One pole added by AddPole switches all three lists to the export vectors; knots added
    // without a pole are not written.
    const bool exported = !exportPoles.empty();
    const std::vector<double> t = exported ? exportKnots : AggrReals(knots);
    const std::vector<double> w = exported ? exportWeights : AggrReals(weights);
    const std::vector<double> p = exported ? exportPoles : AggrReals(controlPoints);
    s.Reserve(18 * (t.size() + w.size() + p.size() + 5));
    // The record holds the highest pole index: 12 coordinates are 4 poles, written as 3.
    s.WritePointer(static_cast<int32_t>(p.size() / 3) - 1);
    s.WriteInt(M);
    s.WriteInt(PROP1);
    s.WriteInt(PROP2);
    s.WriteInt(PROP3);
    s.WriteInt(PROP4);
    for (double v : t)
        s.WriteReal(v);
    // A polynomial curve has unit weights, written as integers.
    for (double v : w) {
        if (PROP3 != 0)
            s.WriteInt(1);
        else
            s.WriteReal(v);
    }
    for (double v : p)
        s.WriteReal(v);
    for (double v : {V0, V1, XNORM, YNORM, ZNORM})
        s.WriteReal(v);
}

int cIGES126::ParseParameters(ParamStream& s) {
    K = s.ReadPointer();
    M = s.ReadInt();
    PROP1 = s.ReadInt();
    PROP2 = s.ReadInt();
    PROP3 = s.ReadInt();
    PROP4 = s.ReadInt();
    const int64_t poles = NonNegative(int64_t{K} + 1);
    // The tests run in record order and stop at the first failure. K = 3 and M = 3 read 8 knots, 4
    // weights and 12 coordinates.
    if (!ReadRealsInto(s, NonNegative(int64_t{K} + M + 2), knots) || !ReadRealsInto(s, poles, weights) ||
        !ReadRealsInto(s, 3 * poles, controlPoints))
        return 0;
    // The trailing parameters may be missing; they then stay 0.
    for (double* v : {&V0, &V1, &XNORM, &YNORM, &ZNORM})
        *v = s.ReadReal(deNumber);
    return s.Failed() ? 0 : 1;
}

cIGES141::cIGES141(int store) : cIGES000(store) {
    type = 141;
    subordinateSwitch = 1;
}

// Curves holds triples of curve, sense and list handle. This entity owns the lists behind every
// third element, and they must be freed while curves can still be read.
cIGES141::~cIGES141() {
    const int n = curves.Count();
    for (int i = 2; i < n; i += 3)
        DeleteAggr(AggrIntAt(curves, i));
}

void cIGES141::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(curves);
    s.WriteInt(TYPE);
    s.WriteInt(PREF);
    s.WritePointer(SPTR);
    s.WritePointer(static_cast<int32_t>(list.size() / 3));
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        s.WritePointer(list[i]);
        s.WritePointer(list[i + 1]);
        // Handle 0 means the curve has no parameter curves, so a count of 0 is written.
        const std::vector<int32_t> pscurves = list[i + 2] ? AggrInts(list[i + 2]) : std::vector<int32_t>{};
        s.WritePointer(static_cast<int32_t>(pscurves.size()));
        for (int32_t de : pscurves)
            s.WritePointer(de);
    }
}

int cIGES141::ParseParameters(ParamStream& s) {
    TYPE = s.ReadInt();
    PREF = s.ReadInt();
    SPTR = s.ReadPointer();
    const int64_t n = NonNegative(s.ReadPointer());
    // Each curve takes at least three parameters, so a count the record cannot hold is refused
    // before anything is stored.
    if (!PlausibleCount(s, 3 * n))
        return 0;
    for (int64_t i = 0; i < n && !s.RecordEnded(); ++i) {
        AppendToAggr(curves, aggr_code::kInt, s.ReadPointer());
        AppendToAggr(curves, aggr_code::kInt, s.ReadPointer());
        const int32_t k = s.ReadPointer();
        AggrHandle list = 0;
        if (k > 0) {
            list = CreateAggr();
            // The handle is stored before the list is filled, so the destructor still frees the
            // list when the read below fails.
            AppendToAggr(curves, aggr_code::kInt, list);
            if (!ReadIntsInto(s, k, list))
                return 0;
        } else
            AppendToAggr(curves, aggr_code::kInt, 0);
    }
    return s.Failed() ? 0 : 1;
}

cIGES142::cIGES142(int store) : cIGES000(store) {
    type = 142;
    subordinateSwitch = 1;
    entityUse = 5;
}

// All five parameters go through Pointer, in record order.
void cIGES142::Exchange(ParamExchange& x) {
    x.Pointer(CRTN).Pointer(SPTR).Pointer(BPTR).Pointer(CPTR).Pointer(PREF);
}

} // namespace iges
