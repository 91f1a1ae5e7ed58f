/*
 * Moves surface entities between objects and a parameter stream. Simple surfaces list their fields
 * in Exchange, and the analytic ones let form decide whether extra direction pointers belong to
 * the record. Spline and trimmed surfaces have explicit parse and append methods, because their
 * list lengths follow from counts in the record. When writing, those counts are worked out from
 * the lists themselves, not from the count members filled by parsing.
 */
#include "entities/surfaces.h"

namespace iges {

cIGES108::cIGES108(int store) : cIGES000(store) {
    type = 108;
}

void cIGES108::Exchange(ParamExchange& x) {
    x.Real(A).Real(B).Real(C).Real(D).Pointer(PTR).Real(X).Real(Y).Real(Z).Real(SIZE);
}

cIGES114::cIGES114(int store) : cIGES000(store) {
    type = 114;
}

void cIGES114::AppendParameters(ParamStream& s) {
    const std::vector<double> tu = AggrReals(TU);
    const std::vector<double> tv = AggrReals(TV);
    s.WriteInt(CTYPE);
    s.WriteInt(PTYPE);
    // One less than the number of break points: 5 values in TU are written as 4. The members M and
    // N are not consulted here.
    s.WriteInt(static_cast<int32_t>(tu.size()) - 1);
    s.WriteInt(static_cast<int32_t>(tv.size()) - 1);
    WriteReals(s, tu);
    WriteReals(s, tv);
    WriteReals(s, AggrReals(coefficients));
}

int cIGES114::ParseParameters(ParamStream& s) {
    CTYPE = s.ReadInt();
    PTYPE = s.ReadInt();
    M = s.ReadInt();
    N = s.ReadInt();
    // Widening before the addition keeps the largest 32-bit M from overflowing. M = 2 gives 3
    // break points.
    const int64_t m = NonNegative(int64_t{M} + 1);
    const int64_t n = NonNegative(int64_t{N} + 1);
    // The lists follow each other in the stream, and && stops at the first that fails. With M = 2
    // and N = 1 the coefficients number 48 * 3 * 2 = 288.
    return ReadRealsInto(s, m, TU) && ReadRealsInto(s, n, TV) &&
           ReadRealsInto(s, CountProduct({48, m, n}), coefficients);
}

cIGES118::cIGES118(int store) : cIGES000(store) {
    type = 118;
}

void cIGES118::Exchange(ParamExchange& x) {
    x.Pointer(DE1).Pointer(DE2).Int(DIRFLG).Int(DEVFLG);
}

cIGES120::cIGES120(int store) : cIGES000(store) {
    type = 120;
}

void cIGES120::Exchange(ParamExchange& x) {
    x.Pointer(L).Pointer(C).Real(SA).Real(TA);
}

cIGES122::cIGES122(int store) : cIGES000(store) {
    type = 122;
}

void cIGES122::Exchange(ParamExchange& x) {
    x.Pointer(DE).Real(LX).Real(LY).Real(LZ);
}

cIGES128::cIGES128(int store) : cIGES000(store) {
    type = 128;
}

void cIGES128::AppendParameters(ParamStream& s) {
    // The poles alone decide the source of all four lists, so an exporter must fill its knot and
    // weight arrays too; they are never mixed with the aggregates.
    const bool exported = !exportPoles.empty();
    const std::vector<double> ts = exported ? exportKnotsS : AggrReals(knotsS);
    const std::vector<double> tt = exported ? exportKnotsT : AggrReals(knotsT);
    const std::vector<double> w = exported ? exportWeights : AggrReals(weights);
    const std::vector<double> p = exported ? exportPoles : AggrReals(controlPoints);
    // Solves knots = K + M + 2 for K, so K1 and K2 need not be set for writing. With 8 knots and
    // M1 = 3 this writes 8 - 3 - 2 = 3, meaning 4 poles in that direction. M1 and M2 must match
    // the knot lists or the counts come out wrong.
    s.WritePointer(static_cast<int32_t>(ts.size()) - M1 - 2);
    s.WritePointer(static_cast<int32_t>(tt.size()) - M2 - 2);
    for (int32_t v : {M1, M2, PROP1, PROP2, PROP3, PROP4, PROP5})
        s.WriteInt(v);
    s.Reserve(18 * (ts.size() + tt.size() + w.size() + p.size() + 4));
    WriteReals(s, ts);
    WriteReals(s, tt);
    // A polynomial surface has unit weights, written as integers.
    for (double v : w) {
        // With PROP3 set the stored weights are ignored, but their number still decides how many
        // ones are written, so the list must hold one entry per pole.
        if (PROP3 != 0)
            s.WriteInt(1);
        else
            s.WriteReal(v);
    }
    WriteReals(s, p);
    for (double v : {U0, U1, V0, V1})
        s.WriteReal(v);
}

int cIGES128::ParseParameters(ParamStream& s) {
    K1 = s.ReadPointer();
    K2 = s.ReadPointer();
    for (int32_t* v : {&M1, &M2, &PROP1, &PROP2, &PROP3, &PROP4, &PROP5})
        *v = s.ReadInt();
    // K1 and K2 are last indices, so each gets 1 added: 3 and 4 give 4 * 5 = 20 poles, hence 20
    // weights and 60 coordinates.
    const int64_t poles = CountProduct({int64_t{K1} + 1, int64_t{K2} + 1});
    if (!ReadRealsInto(s, NonNegative(int64_t{K1} + M1 + 2), knotsS) ||
        !ReadRealsInto(s, NonNegative(int64_t{K2} + M2 + 2), knotsT) || !ReadRealsInto(s, poles, weights) ||
        !ReadRealsInto(s, CountProduct({3, poles}), controlPoints))
        return 0;
    for (double* v : {&U0, &U1, &V0, &V1})
        *v = s.ReadReal();
    return s.Failed() ? 0 : 1;
}

cIGES143::cIGES143(int store) : cIGES000(store) {
    type = 143;
}

void cIGES143::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(boundaries);
    s.WriteInt(TYPE);
    s.WritePointer(SPTR);
    s.WritePointer(static_cast<int32_t>(list.size()));
    WritePointers(s, list);
}

int cIGES143::ParseParameters(ParamStream& s) {
    TYPE = s.ReadInt();
    SPTR = s.ReadPointer();
    return ReadIntsInto(s, s.ReadPointer(), boundaries);
}

cIGES144::cIGES144(int store) : cIGES000(store) {
    type = 144;
}

int cIGES144::AddInnerBoundary(int32_t de) {
    const int before = PTI.Count();
    AppendToAggr(PTI, aggr_code::kInt, de);
    // This is also the 0-based position of the new boundary in PTI.
    return before;
}

void cIGES144::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> inner = AggrInts(PTI);
    s.WritePointer(PTS);
    // Derived from PTO, so the flag and the pointer cannot disagree; N1 and N2 are not used for
    // writing. The pointer itself is written even when it is 0, which keeps the inner boundaries
    // at their place in the record.
    s.WritePointer(PTO != 0 ? 1 : 0);
    s.WritePointer(static_cast<int32_t>(inner.size()));
    s.WritePointer(PTO);
    WritePointers(s, inner);
}

int cIGES144::ParseParameters(ParamStream& s) {
    PTS = s.ReadPointer();
    N1 = s.ReadPointer();
    N2 = s.ReadPointer();
    PTO = s.ReadPointer();
    return ReadIntsInto(s, N2, PTI);
}

cIGES190::cIGES190(int store) : cIGES000(store) {
    type = 190;
}

void cIGES190::Exchange(ParamExchange& x) {
    x.Pointer(LOC).Pointer(NORMAL);
    // The form must be set before the exchange, since it decides how many values the record has.
    // In other forms REFDIR is left as it was.
    if (form == 1)
        x.Pointer(REFDIR);
}

cIGES192::cIGES192(int store) : cIGES000(store) {
    type = 192;
}

void cIGES192::Exchange(ParamExchange& x) {
    x.Pointer(LOC).Pointer(AXIS).Real(RADIUS);
    if (form == 1)
        x.Pointer(REFDIR);
}

cIGES194::cIGES194(int store) : cIGES000(store) {
    type = 194;
}

void cIGES194::Exchange(ParamExchange& x) {
    x.Pointer(LOC).Pointer(AXIS).Real(RADIUS).Real(SANG);
    if (form == 1)
        x.Pointer(REFDIR);
}

cIGES196::cIGES196(int store) : cIGES000(store) {
    type = 196;
}

void cIGES196::Exchange(ParamExchange& x) {
    x.Pointer(LOC).Real(RADIUS);
    // The axis belongs to the optional part here, unlike in the cylinder, cone and torus, where it
    // is exchanged in every form.
    if (form == 1)
        x.Pointer(AXIS).Pointer(REFDIR);
}

cIGES198::cIGES198(int store) : cIGES000(store) {
    type = 198;
}

void cIGES198::Exchange(ParamExchange& x) {
    x.Pointer(LOC).Pointer(AXIS).Real(MAJRAD).Real(MINRAD);
    if (form == 1)
        x.Pointer(REFDIR);
}

} // namespace iges
