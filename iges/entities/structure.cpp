/*
 * Reads and writes subfigures, colours and views. Subfigure definitions and colours handle their
 * strings and lists in explicit parse and append methods, whereas subfigure instances and views
 * only list their fields in Exchange. In both styles the order of the calls is the record layout.
 */
#include "entities/structure.h"

namespace iges {

cIGES308::cIGES308(int store) : cIGES000(store) {
    type = 308;
}

// Written back as read, so that a file read and written again keeps its subfigures.
void cIGES308::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(entities);
    s.WritePointer(DEPTH);
    s.WriteString(NAME);
    s.WritePointer(static_cast<int32_t>(list.size()));
    WritePointers(s, list);
}

int cIGES308::ParseParameters(ParamStream& s) {
    DEPTH = s.ReadPointer();
    // A string that is absent becomes an empty name and is not in itself an error.
    NAME = s.ReadString().value_or(std::string());
    return ReadIntsInto(s, s.ReadPointer(), entities);
}

cIGES314::cIGES314(int store) : cIGES000(store) {
    type = 314;
}

void cIGES314::AppendParameters(ParamStream& s) {
    s.WriteReal(CC1);
    s.WriteReal(CC2);
    s.WriteReal(CC3);
    // The name field is still written, so the record keeps the four values that ParseParameters
    // reads.
    s.WriteString("");
}

int cIGES314::ParseParameters(ParamStream& s) {
    CC1 = s.ReadReal();
    CC2 = s.ReadReal();
    CC3 = s.ReadReal();
    CNAME = s.ReadString().value_or(std::string());
    return s.Failed() ? 0 : 1;
}

cIGES408::cIGES408(int store) : cIGES000(store) {
    type = 408;
}

void cIGES408::Exchange(ParamExchange& x) {
    x.Pointer(DE).Real(X).Real(Y).Real(Z).Real(S);
}

cIGES410::cIGES410(int store) : cIGES000(store) {
    type = 410;
    entityUse = 1;
}

void cIGES410::Exchange(ParamExchange& x) {
    x.Int(VNO).Real(SCALE);
    for (int32_t* p : {&XVMINP, &YVMAXP, &XVMAXP, &YVMINP, &ZVMINP, &ZVMAXP})
        x.Pointer(*p);
}

} // namespace iges
