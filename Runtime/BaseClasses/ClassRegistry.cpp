// Keeps the registry of engine classes. RegisterClassCallbacks stores the register, init and
// cleanup callbacks of each class. InitializeClassRegistry runs the register callbacks, which add
// RTTI records through RegisterClass, and then builds the existence and derivation bit sets from
// those records. Lookups by ID or by name read the record map, while IsClassIDRegistered and
// IsDerivedFromClassID read only the bit sets, so they answer false until InitializeClassRegistry
// has built them. InitializeAllClasses and CleanupAllClasses walk the callback table in ascending
// ID order, and cleanup also deletes that table.
#define OXBEL_LOG_FILE "Runtime/BaseClasses/BaseObject"
#include <cstring>
#include <map>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Utilities/LogAssert.h"

// The class registry: records by class ID, the name lookup, the per-class callbacks and the two bit sets that
// answer "is class c registered" and "does class c derive from class b" with one bit test.
namespace
{
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

struct ClassRegistryState
{
    std::map<int, RTTI> records;                          // gRTTI, ascending class ID
    // The keys point into the records' className strings. Map nodes never move, so these pointers
    // stay valid while records are added.
    std::map<const char*, int, CStringLess> nameToID;     // keyed by the record's own name text
    std::vector<ClassCallbacks>* callbackTable = nullptr; // created on the first registration of callbacks
    // One bit for each class ID below matrixLimit.
    std::vector<uint32_t> classExistsBits;
    // A row-major limit×limit bit matrix. Bit classID*limit+baseID is set when baseID is classID
    // itself or one of its ancestors.
    std::vector<uint32_t> derivedFromMatrix;
    int maxClassID = 0;
    int matrixLimit = 0; // the limit the bit sets were built for; 0 before InitializeClassRegistry
};

// Never destroyed: objects freed by late static destructors still ask for their class names.
ClassRegistryState& Registry()
{
    static ClassRegistryState* state = new ClassRegistryState();
    return *state;
}

bool TestBit(const std::vector<uint32_t>& bits, size_t index)
{
    size_t word = index / 32;
    // Words beyond the vector read as 0, so a bit set that was never built answers false.
    return word < bits.size() && (bits[word] >> (index % 32)) & 1u;
}

void SetBit(std::vector<uint32_t>& bits, size_t index)
{
    // There is no bounds check here; every caller keeps the index below the limit the vector was
    // sized for.
    bits[index / 32] |= 1u << (index % 32);
}

const std::string& EmptyString()
{
    static const std::string empty;
    return empty;
}
} // namespace

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initClass,
                            ClassCallback cleanupClass)
{
    RETURN_VOID_IF(classID < 0, "class ID %d must not be negative", classID);
    ClassRegistryState& registry = Registry();
    if (!registry.callbackTable)
        registry.callbackTable = new std::vector<ClassCallbacks>();
    std::vector<ClassCallbacks>& table = *registry.callbackTable;
    // Grows the table to classID+1 entries and fills the new ones with null callbacks. For
    // example, ID 40 on a 10-entry table gives 41 entries.
    if (table.size() < static_cast<size_t>(classID) + 1)
        table.resize(static_cast<size_t>(classID) + 1, ClassCallbacks{nullptr, nullptr, nullptr});
    ClassCallbacks& entry = table[static_cast<size_t>(classID)];
    // An entry counts as taken only when some callback is set, so a registration with all three
    // null can be repeated without a report.
    if (entry.registerClass || entry.initClass || entry.cleanupClass)
        ReportLogMessageString(Format("ClassID: %d is already registered. ClassID's have to be unique", classID), 0,
                               OXBEL_LOG_FILE, 896, kLogModeFatalError);
    entry = ClassCallbacks{registerClass, initClass, cleanupClass};
}

const ClassCallbacks* GetClassCallbacks(int classID)
{
    const std::vector<ClassCallbacks>* table = Registry().callbackTable;
    if (!table || classID < 0 || static_cast<size_t>(classID) >= table->size())
        return nullptr;
    const ClassCallbacks& entry = (*table)[static_cast<size_t>(classID)];
    // An entry with all three callbacks null cannot be told apart from an unused slot.
    if (!entry.registerClass && !entry.initClass && !entry.cleanupClass)
        return nullptr;
    return &entry;
}

void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectProducer producer, bool isAbstract)
{
    ClassRegistryState& registry = Registry();
    // A second registration of the same ID is ignored, and the first record and name are kept.
    if (registry.records.count(classID))
        return;
    // The base must already be registered. Otherwise record.base stays null and the class acts as
    // a root in every chain walk.
    auto base = registry.records.find(baseClassID);
    RTTI& record = registry.records[classID];
    record.base = base != registry.records.end() ? &base->second : nullptr;
    record.factory = producer;
    record.classID = classID;
    record.className = name;
    record.size = size;
    record.isAbstract = isAbstract;
    // A name registered again under another ID now maps to the later ID.
    registry.nameToID[record.className.c_str()] = classID;
}

void RegisterClassWithBase(int classID, int baseClassID, ClassCallback registerBase, const char* name, int size,
                           ObjectProducer producer, bool isAbstract)
{
    // Registers the base first, so that RegisterClass finds it and can link to it.
    if (!ClassIDToRTTI(baseClassID) && registerBase)
        registerBase();
    RegisterClass(classID, baseClassID, name, size, producer, isAbstract);
}

void Object::RegisterClassAndBase()
{
    // -1 is never looked up successfully, so Object gets a null base.
    RegisterClass(ClassID(Object), -1, "Object", sizeof(Object), nullptr, true);
}

void SetMaxClassID(int maxClassID)
{
    Registry().maxClassID = maxClassID;
}

int GetMaxClassID()
{
    return Registry().maxClassID;
}

void InitClassIDLimit()
{
    SetMaxClassID(kDefaultMaxClassID);
}

void InitializeClassRegistry()
{
    ClassRegistryState& registry = Registry();
    // Without a callback table, neither the records nor the bit sets are built, and matrixLimit
    // stays 0.
    if (!registry.callbackTable)
        return;
    // Index loop: a register callback never adds callbacks, but the table must not be walked by iterator
    // while someone could grow it.
    for (size_t id = 0; id < registry.callbackTable->size(); ++id)
        if (ClassCallback callback = (*registry.callbackTable)[id].registerClass)
            callback();

    int highest = registry.records.empty() ? 0 : registry.records.rbegin()->first;
    // A maxClassID of 0 means no limit was set, so the limit becomes one past the highest ID
    // (highest 120 gives 121). A smaller preset limit is reported but kept, and classes at or
    // above it get no bits.
    if (registry.maxClassID == 0)
        registry.maxClassID = highest + 1;
    else if (highest + 1 > registry.maxClassID)
        ReportLogMessage("ms_MaxClassID < (--gRTTI.end ())->first + 1", 0, OXBEL_LOG_FILE, 717, kLogModeError);

    int limit = registry.maxClassID;
    size_t limitSize = static_cast<size_t>(limit);
    registry.classExistsBits.assign((limitSize + 31) / 32, 0u);
    // A limit of 100 needs 4 words for the existence bits and (10000+31)/32 = 313 words for the
    // matrix.
    registry.derivedFromMatrix.assign((limitSize * limitSize + 31) / 32, 0u);
    for (auto& [classID, record] : registry.records)
    {
        if (classID < 0 || classID >= limit)
            continue;
        SetBit(registry.classExistsBits, static_cast<size_t>(classID));
        // The walk starts at the record itself, so every registered class counts as derived from
        // itself.
        for (const RTTI* base = &record; base; base = base->base)
            if (base->classID >= 0 && base->classID < limit)
                SetBit(registry.derivedFromMatrix,
                       static_cast<size_t>(classID) * limitSize + static_cast<size_t>(base->classID));
    }
    // Set only after the bits are filled; until then, the two bit lookups answer false.
    registry.matrixLimit = limit;
}

void InitializeAllClasses()
{
    std::vector<ClassCallbacks>* table = Registry().callbackTable;
    if (!table)
        return;
    for (size_t id = 0; id < table->size(); ++id)
        if (ClassCallback callback = (*table)[id].initClass)
            callback();
}

void CleanupAllClasses()
{
    ClassRegistryState& registry = Registry();
    if (!registry.callbackTable)
        return;
    for (size_t id = 0; id < registry.callbackTable->size(); ++id)
        if (ClassCallback callback = (*registry.callbackTable)[id].cleanupClass)
            callback();
    // After cleanup, GetClassCallbacks answers null, and all three callback walks return at once.
    delete registry.callbackTable;
    registry.callbackTable = nullptr;
}

const RTTI* ClassIDToRTTI(int classID)
{
    const ClassRegistryState& registry = Registry();
    auto found = registry.records.find(classID);
    return found != registry.records.end() ? &found->second : nullptr;
}

const std::string& ClassIDToString(int classID)
{
    const RTTI* record = ClassIDToRTTI(classID);
    return record ? record->className : EmptyString();
}

int StringToClassID(const char* name)
{
    if (!name)
        return -1;
    const ClassRegistryState& registry = Registry();
    auto found = registry.nameToID.find(name);
    return found != registry.nameToID.end() ? found->second : -1;
}

int StringToClassID(const std::string& name)
{
    return StringToClassID(name.c_str());
}

int GetSuperClassID(int classID)
{
    const RTTI* record = ClassIDToRTTI(classID);
    // Returns 0 both for an unknown ID and for a class with no base, such as Object.
    return record && record->base ? record->base->classID : 0;
}

bool IsDerivedFromClassID(int classID, int baseClassID)
{
    // Class IDs come from files: anything outside the table answers false instead of reading past it.
    const ClassRegistryState& registry = Registry();
    int limit = registry.matrixLimit;
    if (classID < 0 || baseClassID < 0 || classID >= limit || baseClassID >= limit)
        return false;
    // For example, with limit 100, class 20 and base 5 give bit 2005, which is bit 21 of word 62.
    return TestBit(registry.derivedFromMatrix,
                   static_cast<size_t>(classID) * static_cast<size_t>(limit) + static_cast<size_t>(baseClassID));
}

bool IsClassIDRegistered(int classID)
{
    const ClassRegistryState& registry = Registry();
    if (classID < 0 || classID >= registry.matrixLimit)
        return false;
    return TestBit(registry.classExistsBits, static_cast<size_t>(classID));
}

void FindAllDerivedClasses(int classID, std::vector<int>* result, bool onlyNonAbstract)
{
    // Walks each record's base chain rather than the bit sets, so this works before
    // InitializeClassRegistry. The class itself is included when it qualifies, and results are
    // appended to what result already holds.
    for (const auto& [id, record] : Registry().records)
    {
        if (onlyNonAbstract && record.isAbstract)
            continue;
        for (const RTTI* base = &record; base; base = base->base)
        {
            if (base->classID == classID)
            {
                result->push_back(id);
                break;
            }
        }
    }
}

std::vector<int> GetAllRegisteredClassIDs()
{
    std::vector<int> ids;
    for (const auto& entry : Registry().records)
        ids.push_back(entry.first);
    return ids;
}
