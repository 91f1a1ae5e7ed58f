/*
 * Declares the surface entities, each holding its record's values as public members with defaults.
 * References to other entities are kept as integers, not as C++ pointers, and lists as aggregates
 * owned by the entity. Classes with a fixed record override Exchange; those with variable lists
 * override AppendParameters and ParseParameters and must keep the two in step.
 */
#pragma once

#include "entity.h"

namespace iges {

class cIGES108 : public cIGES000 { // plane
public:
    explicit cIGES108(int store = kAppendToStore);
    double A = 0, B = 0, C = 0, D = 0;
    int32_t PTR = 0;
    double X = 0, Y = 0, Z = 0, SIZE = 1;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES114 : public cIGES000 { // parametric spline surface
public:
    explicit cIGES114(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // M and N are filled by ParseParameters and are one less than the lengths of TU and TV.
    // Changing them does not affect what is written, as the writer counts the lists.
    int32_t CTYPE = 0, PTYPE = 0, M = 0, N = 0;
    OwnedAggr TU;
    OwnedAggr TV;
    // Holds 48 values for each combination of a TU and a TV entry, the end break points included.
    OwnedAggr coefficients;
};

class cIGES118 : public cIGES000 { // ruled surface
public:
    explicit cIGES118(int store = kAppendToStore);
    int32_t DE1 = 0, DE2 = 0, DIRFLG = 0, DEVFLG = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES120 : public cIGES000 { // surface of revolution
public:
    explicit cIGES120(int store = kAppendToStore);
    int32_t L = 0, C = 0;
    double SA = 0, TA = 6.283185270779587;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES122 : public cIGES000 { // tabulated cylinder
public:
    explicit cIGES122(int store = kAppendToStore);
    int32_t DE = 0;
    double LX = 0, LY = 0, LZ = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

// Imported surfaces keep knots, weights and poles in aggregates; exported ones in the arrays.
class cIGES128 : public cIGES000 { // rational B-spline surface
public:
    explicit cIGES128(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // K1 and K2 are the last pole indices, so -1 stands for no poles. Parsing sets them, while
    // writing derives them from the knot counts and M1 and M2. A nonzero PROP3 makes the writer
    // put out unit weights.
    int32_t K1 = -1, K2 = -1, M1 = 3, M2 = 3, PROP1 = 0, PROP2 = 0, PROP3 = 0, PROP4 = 0, PROP5 = 0;
    OwnedAggr knotsS;
    OwnedAggr knotsT;
    // One weight per pole, against three coordinates per pole in controlPoints.
    OwnedAggr weights;
    OwnedAggr controlPoints;
    double U0 = 0, U1 = 1, V0 = 0, V1 = 1;
    // These four arrays belong together: once exportPoles has content, AppendParameters takes all
    // of them and ignores the aggregates above.
    std::vector<double> exportKnotsS;
    std::vector<double> exportKnotsT;
    std::vector<double> exportWeights;
    std::vector<double> exportPoles;
};

class cIGES143 : public cIGES000 { // bounded surface
public:
    explicit cIGES143(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    int32_t TYPE = 0, SPTR = 0;
    // Its length is written as the boundary count, so no separate count member has to be
    // maintained.
    OwnedAggr boundaries;
};

class cIGES144 : public cIGES000 { // trimmed surface
public:
    explicit cIGES144(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Replaces any earlier outer boundary; 0 means there is none and is written with a flag of 0.
    void SetOuterBoundary(int32_t de) { PTO = de; }
    // Returns the number of inner boundaries before this one.
    int AddInnerBoundary(int32_t de);
    // N1 and N2 only record what was read. Adding a boundary does not update them, so use PTO and
    // the length of PTI for the current state.
    int32_t PTS = 0, N1 = 0, N2 = 0, PTO = 0;
    OwnedAggr PTI;
};

// The analytic surfaces: REFDIR (and for the sphere AXIS) only in form 1.
class cIGES190 : public cIGES000 { // plane surface
public:
    explicit cIGES190(int store = kAppendToStore);
    // REFDIR takes part in reading and writing only when form is 1, so setting it without the form
    // has no effect on the record.
    int32_t LOC = 0, NORMAL = 0, REFDIR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES192 : public cIGES000 { // right circular cylindrical surface
public:
    explicit cIGES192(int store = kAppendToStore);
    int32_t LOC = 0, AXIS = 0;
    double RADIUS = 0;
    // Declared after RADIUS to follow the record, where the optional pointer comes last.
    int32_t REFDIR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES194 : public cIGES000 { // right circular conical surface
public:
    explicit cIGES194(int store = kAppendToStore);
    int32_t LOC = 0, AXIS = 0;
    double RADIUS = 0, SANG = 0;
    int32_t REFDIR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES196 : public cIGES000 { // spherical surface
public:
    explicit cIGES196(int store = kAppendToStore);
    int32_t LOC = 0;
    double RADIUS = 0;
    // Both pointers are exchanged together in form 1, AXIS first; otherwise the record ends after
    // RADIUS.
    int32_t AXIS = 0, REFDIR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES198 : public cIGES000 { // toroidal surface
public:
    explicit cIGES198(int store = kAppendToStore);
    int32_t LOC = 0, AXIS = 0;
    double MAJRAD = 0, MINRAD = 0;
    int32_t REFDIR = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

} // namespace iges
