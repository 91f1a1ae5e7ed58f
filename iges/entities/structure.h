#pragma once

#include "entity.h"

namespace iges {

class cIGES308 : public cIGES000 { // subfigure definition (read from files only)
public:
    explicit cIGES308(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    int32_t DEPTH = 0;
    std::string NAME;
    OwnedAggr entities;
};

class cIGES314 : public cIGES000 { // colour definition
public:
    explicit cIGES314(int store = kAppendToStore);
    void AppendParameters(ParamStream& s) override;
    int ParseParameters(ParamStream& s) override;
    double CC1 = 0, CC2 = 0, CC3 = 0; // percent
    std::string CNAME;                // read; always written empty
};

class cIGES408 : public cIGES000 { // singular subfigure instance (read from files only)
public:
    explicit cIGES408(int store = kAppendToStore);
    int32_t DE = 0;
    double X = 0, Y = 0, Z = 0, S = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

class cIGES410 : public cIGES000 { // view
public:
    explicit cIGES410(int store = kAppendToStore);
    int32_t VNO = 1;
    double SCALE = 1;
    int32_t XVMINP = 0, YVMAXP = 0, XVMAXP = 0, YVMINP = 0, ZVMINP = 0, ZVMAXP = 0;

protected:
    void Exchange(ParamExchange& x) override;
};

} // namespace iges
