/*
 * Moves solid primitives, assemblies and boundary topology between objects and a parameter stream.
 * Entities with a fixed set of values list them in Exchange in record order, while those with
 * counted lists pair ParseParameters with AppendParameters, which must agree on order and counts.
 * Lists are kept flat in aggregates, so the width of one entry (2, 3 or 5 values) has to be the
 * same where it is added, parsed and written. Parsing returns 0 on failure and appends as it
 * reads, so a failed parse can leave part of a list behind.
 */
#include "entities/solids.h"

namespace iges {

namespace {

// Sets the form and subordinate switch every B-rep topology entity starts with.
void Topology(cIGES000& e, int32_t type) {
    e.type = type;
    e.form = 1;
    e.subordinateSwitch = 1;
}

// Reduces any nonzero flag to 1, so a flag of 5 is stored as 1.
void AppendFlag(AggrHandle aggr, int32_t flag) {
    AppendToAggr(aggr, aggr_code::kShort, flag != 0 ? 1 : 0);
}

// Pairs of a DE number and a logical flag; loops list their curves flag first (ISOP, CURV).
enum class PairOrder { PointerFirst, FlagFirst };

// Appends to whatever the aggregate already holds, which lets a caller build one list from several
// calls. A record that ends early stops the loop, and the pairs read until then stay in the list;
// the result depends on whether the stream has failed.
bool ReadPairs(ParamStream& s, int64_t count, AggrHandle aggr, PairOrder order = PairOrder::PointerFirst) {
    // The count comes from the file, so it is tested before anything is appended. It is 64 bits
    // wide, so doubling a 32-bit count cannot overflow.
    if (!PlausibleCount(s, 2 * count))
        return false;
    for (int64_t i = 0; i < count && !s.RecordEnded(); ++i) {
        if (order == PairOrder::FlagFirst)
            AppendFlag(aggr, s.ReadLogical());
        AppendToAggr(aggr, aggr_code::kInt, s.ReadPointer());
        if (order == PairOrder::PointerFirst)
            AppendFlag(aggr, s.ReadLogical());
    }
    return !s.Failed();
}

void WritePairs(ParamStream& s, const std::vector<int32_t>& list, std::size_t from,
                PairOrder order = PairOrder::PointerFirst) {
    // Skips an unpaired last value: with 5 values and from = 2, only entries 2 and 3 are written.
    for (std::size_t i = from; i + 1 < list.size(); i += 2) {
        if (order == PairOrder::FlagFirst) {
            s.WriteLogical(list[i]);
            s.WritePointer(list[i + 1]);
        } else {
            s.WritePointer(list[i]);
            s.WriteLogical(list[i + 1]);
        }
    }
}

} // namespace

cIGES150::cIGES150(int store) : cIGES000(store) {
    type = 150;
}

void cIGES150::Exchange(ParamExchange& x) {
    // The order of this list is the order of the values in the record, so rearranging it changes
    // the file layout.
    for (double* v : {&LX, &LY, &LZ, &X1, &Y1, &Z1, &I1, &J1, &K1, &I2, &J2, &K2})
        x.Real(*v);
}

cIGES152::cIGES152(int store) : cIGES000(store) {
    type = 152;
}

void cIGES152::Exchange(ParamExchange& x) {
    for (double* v : {&LX, &LY, &LZ, &LTX, &X1, &Y1, &Z1, &I1, &J1, &K1, &I2, &J2, &K2})
        x.Real(*v);
}

cIGES154::cIGES154(int store) : cIGES000(store) {
    type = 154;
}

void cIGES154::Exchange(ParamExchange& x) {
    for (double* v : {&H, &R, &X1, &Y1, &Z1, &I1, &J1, &K1})
        x.Real(*v);
}

cIGES156::cIGES156(int store) : cIGES000(store) {
    type = 156;
}

void cIGES156::Exchange(ParamExchange& x) {
    for (double* v : {&H, &R1, &R2, &X1, &Y1, &Z1, &I1, &J1, &K1})
        x.Real(*v);
}

cIGES158::cIGES158(int store) : cIGES000(store) {
    type = 158;
}

void cIGES158::Exchange(ParamExchange& x) {
    x.Real(R).Real(X1).Real(Y1).Real(Z1);
}

cIGES160::cIGES160(int store) : cIGES000(store) {
    type = 160;
}

void cIGES160::Exchange(ParamExchange& x) {
    for (double* v : {&R1, &R2, &X1, &Y1, &Z1, &I1, &J1, &K1})
        x.Real(*v);
}

cIGES162::cIGES162(int store) : cIGES000(store) {
    type = 162;
}

void cIGES162::Exchange(ParamExchange& x) {
    // The pointer precedes the reals in the record, so it has to be exchanged before the loop.
    x.Pointer(PTR);
    for (double* v : {&T, &X1, &Y1, &Z1, &I1, &J1, &K1})
        x.Real(*v);
}

cIGES164::cIGES164(int store) : cIGES000(store) {
    type = 164;
}

void cIGES164::Exchange(ParamExchange& x) {
    x.Pointer(PTR).Real(L).Real(I1).Real(J1).Real(K1);
}

cIGES168::cIGES168(int store) : cIGES000(store) {
    type = 168;
}

void cIGES168::Exchange(ParamExchange& x) {
    for (double* v : {&LX, &LY, &LZ, &X1, &Y1, &Z1, &I1, &J1, &K1, &I2, &J2, &K2})
        x.Real(*v);
}

cIGES184::cIGES184(int store) : cIGES000(store) {
    type = 184;
}

// Only the length of items is written, and ParseParameters applies it to both lists. The two must
// therefore be equally long: 3 items need 3 matrix entries, with entry i of one belonging to entry
// i of the other.
void cIGES184::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(items);
    s.WritePointer(static_cast<int32_t>(list.size()));
    WritePointers(s, list);
    WritePointers(s, AggrInts(matrices));
}

int cIGES184::ParseParameters(ParamStream& s) {
    const int32_t n = s.ReadPointer();
    // An assembly without items counts as a successful read and leaves both lists untouched.
    if (n <= 0)
        return 1;
    return ReadIntsInto(s, n, items) && ReadIntsInto(s, n, matrices);
}

cIGES186::cIGES186(int store) : cIGES000(store) {
    type = 186;
}

// The order of calls matters: the first shell added is written as the outer one and later ones as
// voids.
void cIGES186::AddShell(int32_t de, int flag) {
    AppendToAggr(shells, aggr_code::kInt, de);
    AppendFlag(shells, flag);
}

void cIGES186::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(shells);
    // Without a shell the record still needs its fixed fields, so a zero pointer, a true flag and
    // a void count of 0 are written.
    if (list.size() < 2) {
        s.WritePointer(0);
        s.WriteLogical(1);
        s.WritePointer(0);
        return;
    }
    s.WritePointer(list[0]);
    s.WriteLogical(list[1]);
    // The outer shell is not part of the count: 3 shells are 6 values, giving 6 / 2 - 1 = 2 voids.
    // The pairs that follow start at index 2 for the same reason.
    s.WritePointer(static_cast<int32_t>(list.size() / 2) - 1);
    WritePairs(s, list, 2);
}

int cIGES186::ParseParameters(ParamStream& s) {
    // The outer shell is read as a list of one pair. It must come first, because the voids are
    // appended to the same aggregate and the writer takes the first pair as the outer shell.
    if (!ReadPairs(s, 1, shells))
        return 0;
    return ReadPairs(s, NonNegative(s.ReadPointer()), shells);
}

cIGES502::cIGES502(int store) : cIGES000(store) {
    Topology(*this, 502);
}

int cIGES502::AddVertex(double x, double y, double z) {
    for (double v : {x, y, z})
        AppendToAggr(vertices, aggr_code::kReal, v);
    // Counting after the append makes the index 1-based: the first vertex gives 3 / 3 = 1.
    return vertices.Count() / 3;
}

void cIGES502::AppendParameters(ParamStream& s) {
    const std::vector<double> list = AggrReals(vertices);
    s.WritePointer(static_cast<int32_t>(list.size() / 3));
    WriteReals(s, list);
}

int cIGES502::ParseParameters(ParamStream& s) {
    return ReadRealsInto(s, 3 * NonNegative(s.ReadPointer()), vertices);
}

cIGES504::cIGES504(int store) : cIGES000(store) {
    Topology(*this, 504);
}

int cIGES504::AddEdge(int32_t curve, int32_t startList, int32_t startIndex, int32_t endList,
                      int32_t endIndex) {
    // Nothing is stored without a curve, and 0 cannot be mistaken for an edge because real indices
    // start at 1.
    if (curve < 1)
        return 0;
    for (int32_t v : {curve, startList, startIndex, endList, endIndex})
        AppendToAggr(edges, aggr_code::kInt, v);
    // Taken after the append, so the second edge gives 10 / 5 = 2.
    return edges.Count() / 5;
}

void cIGES504::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(edges);
    s.WritePointer(static_cast<int32_t>(list.size() / 5));
    WritePointers(s, list);
}

int cIGES504::ParseParameters(ParamStream& s) {
    return ReadIntsInto(s, 5 * NonNegative(s.ReadPointer()), edges);
}

cIGES508::cIGES508(int store) : cIGES000(store) {
    Topology(*this, 508);
}

// The fifth value of each edge use is the handle of a separate curve list, which this loop deletes
// at indices 4, 9, 14 and so on. It has to happen here, while edges is still alive, since members
// are destroyed only after the destructor body.
cIGES508::~cIGES508() {
    const int n = edges.Count();
    for (int i = 4; i < n; i += 5)
        DeleteAggr(AggrIntAt(edges, i));
}

// The loop takes ownership of curves: its destructor deletes the list, so a caller must neither
// delete it nor pass it for two edge uses. TYPE is stored as 0, so uses added here name an edge.
int cIGES508::AddEdgeUse(int32_t edge, int32_t index, int orientation, AggrHandle curves) {
    // Taken before the append and so 0-based, unlike the indices from AddVertex and AddEdge: the
    // third use gets 10 / 5 = 2.
    const int position = edges.Count() / 5;
    AppendToAggr(edges, aggr_code::kInt, 0);
    AppendToAggr(edges, aggr_code::kInt, edge);
    AppendToAggr(edges, aggr_code::kInt, index);
    AppendToAggr(edges, aggr_code::kShort, static_cast<int16_t>(orientation));
    AppendToAggr(edges, aggr_code::kInt, curves);
    return position;
}

void cIGES508::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(edges);
    s.WritePointer(static_cast<int32_t>(list.size() / 5));
    for (std::size_t i = 0; i + 4 < list.size(); i += 5) {
        s.WritePointer(list[i]);
        s.WritePointer(list[i + 1]);
        s.WritePointer(list[i + 2]);
        s.WriteLogical(list[i + 3]);
        // The handle means nothing outside the program, so the list behind it is written in its
        // place: the number of pairs, then the pairs. A handle of 0 becomes a count of 0.
        const std::vector<int32_t> curves = list[i + 4] ? AggrInts(list[i + 4]) : std::vector<int32_t>{};
        s.WritePointer(static_cast<int32_t>(curves.size() / 2));
        WritePairs(s, curves, 0, PairOrder::FlagFirst);
    }
}

// Every edge use has the same fields whether it names an edge (TYPE 0) or a vertex (TYPE 1).
int cIGES508::ParseParameters(ParamStream& s) {
    const int64_t n = NonNegative(s.ReadPointer());
    // Five values is the least an edge use can take: three numbers, a flag and a curve count,
    // which may be 0.
    if (!PlausibleCount(s, 5 * n))
        return 0;
    for (int64_t i = 0; i < n && !s.RecordEnded(); ++i) {
        AppendToAggr(edges, aggr_code::kInt, s.ReadPointer());
        AppendToAggr(edges, aggr_code::kInt, s.ReadPointer());
        AppendToAggr(edges, aggr_code::kInt, s.ReadPointer());
        AppendFlag(edges, s.ReadLogical());
        const int32_t k = s.ReadPointer();
        AggrHandle curves = 0;
        if (k > 0)
            curves = CreateAggr();
        // The handle is stored before its list is filled, so that if reading the pairs fails the
        // destructor still finds the list and deletes it.
        AppendToAggr(edges, aggr_code::kInt, curves);
        if (k > 0 && !ReadPairs(s, k, curves, PairOrder::FlagFirst))
            return 0;
    }
    return s.Failed() ? 0 : 1;
}

cIGES510::cIGES510(int store) : cIGES000(store) {
    Topology(*this, 510);
}

int cIGES510::AddLoop(int32_t de) {
    const int before = loops.Count();
    AppendToAggr(loops, aggr_code::kInt, de);
    // The count before the append is also the 0-based position of the new loop.
    return before;
}

void cIGES510::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(loops);
    s.WritePointer(SURF);
    s.WritePointer(static_cast<int32_t>(list.size()));
    s.WriteLogical(OF);
    WritePointers(s, list);
}

int cIGES510::ParseParameters(ParamStream& s) {
    SURF = s.ReadPointer();
    // The loop count sits between SURF and OF in the record, so it is held until OF has been read.
    const int32_t n = s.ReadPointer();
    OF = s.ReadLogical();
    return ReadIntsInto(s, n, loops);
}

cIGES514::cIGES514(int store) : cIGES000(store) {
    Topology(*this, 514);
}

int cIGES514::AddFace(int32_t de, int flag) {
    // Taken before the test on de, so the result is the same whether or not the face is added;
    // with two faces stored it is 4 / 2 = 2.
    const int before = faces.Count() / 2;
    if (de > 0) {
        AppendToAggr(faces, aggr_code::kInt, de);
        AppendFlag(faces, flag);
    }
    return before;
}

void cIGES514::AppendParameters(ParamStream& s) {
    const std::vector<int32_t> list = AggrInts(faces);
    s.WritePointer(static_cast<int32_t>(list.size() / 2));
    WritePairs(s, list, 0);
}

int cIGES514::ParseParameters(ParamStream& s) {
    return ReadPairs(s, NonNegative(s.ReadPointer()), faces);
}

} // namespace iges
