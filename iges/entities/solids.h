#pragma once

#include "entity.h"

namespace iges {

// Constructive solids: fixed lists of reals.
class cIGES150 : public cIGES000 { // block
public:
    explicit cIGES150(int store = kAppendToStore);
    double LX = 0, LY = 0, LZ = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0, I2 = 0, J2 = 0, K2 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES152 : public cIGES000 { // right angular wedge
public:
    explicit cIGES152(int store = kAppendToStore);
    double LX = 0, LY = 0, LZ = 0, LTX = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0, I2 = 0, J2 = 0,
           K2 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES154 : public cIGES000 { // right circular cylinder
public:
    explicit cIGES154(int store = kAppendToStore);
    double H = 0, R = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES156 : public cIGES000 { // right circular cone frustum
public:
    explicit cIGES156(int store = kAppendToStore);
    double H = 0, R1 = 0, R2 = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES158 : public cIGES000 { // sphere
public:
    explicit cIGES158(int store = kAppendToStore);
    double R = 0, X1 = 0, Y1 = 0, Z1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES160 : public cIGES000 { // torus
public:
    explicit cIGES160(int store = kAppendToStore);
    double R1 = 0, R2 = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES162 : public cIGES000 { // solid of revolution
public:
    explicit cIGES162(int store = kAppendToStore);
    int32_t PTR = -1;
    double T = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES164 : public cIGES000 { // solid of linear extrusion
public:
    explicit cIGES164(int store = kAppendToStore);
    int32_t PTR = -1;
    double L = 0, I1 = 0, J1 = 0, K1 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES168 : public cIGES000 { // ellipsoid
public:
    explicit cIGES168(int store = kAppendToStore);
    double LX = 0, LY = 0, LZ = 0, X1 = 0, Y1 = 0, Z1 = 0, I1 = 0, J1 = 0, K1 = 0, I2 = 0, J2 = 0, K2 = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES184 : public cIGES000 { // solid assembly
public:
    explicit cIGES184(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    OwnedAggr items;
    OwnedAggr matrices;
};

class cIGES186 : public cIGES000 { // manifold solid B-rep object
public:
    explicit cIGES186(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    void AddShell(int32_t de, int flag);
    // Pairs (shell DE, orientation flag): first the outer shell, then the voids.
    OwnedAggr shells;
};

// B-rep topology.
class cIGES502 : public cIGES000 { // vertex list
public:
    explicit cIGES502(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Returns the vertex's 1-based index.
    int AddVertex(double x, double y, double z);
    OwnedAggr vertices;
};

class cIGES504 : public cIGES000 { // edge list
public:
    explicit cIGES504(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Returns the edge's 1-based index, or 0 (and adds nothing) without a curve.
    int AddEdge(int32_t curve, int32_t startList, int32_t startIndex, int32_t endList, int32_t endIndex);
    // Five per edge: CURV, SVP, SV, TVP, TV.
    OwnedAggr edges;
};

class cIGES508 : public cIGES000 { // loop
public:
    explicit cIGES508(int store = kAppendToStore);
    ~cIGES508() override;
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Returns the edge use's 0-based position; curves is a list of (ISOP, CURV) pairs or 0.
    int AddEdgeUse(int32_t edge, int32_t index, int orientation, AggrHandle curves);
    // Five per edge use: TYPE, EDGE, NDX, OF, handle of its (ISOP, CURV) list or 0.
    OwnedAggr edges;
};

class cIGES510 : public cIGES000 { // face
public:
    explicit cIGES510(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Returns the number of loops before this one.
    int AddLoop(int32_t de);
    int32_t SURF = 0;
    int32_t OF = 1;
    OwnedAggr loops;
};

class cIGES514 : public cIGES000 { // shell
public:
    explicit cIGES514(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    // Returns the number of faces before; a face DE below 1 is not added.
    int AddFace(int32_t de, int flag);
    // Pairs (face DE, orientation flag).
    OwnedAggr faces;
};

} // namespace iges
