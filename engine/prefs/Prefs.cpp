/*
 * Keeps preferences in an in-memory map and writes changes to an SQLite store in one transaction.
 * Getters and setters touch only the map, while each change also records its key as dirty. Save
 * then replays those keys, after a pending clear if there is one, and the destructor calls it too.
 * Without a store everything works the same, but nothing outlives the object.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/SqliteStore.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {
// Lookups by string_view without making a string. Not noexcept on purpose: the standard
// library then caches each key's hash in the table, which measured faster for reads.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
} // namespace

struct Prefs::Impl {
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values;
    // Keys written or deleted since the last commit; their current state is in `values`.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty;
    // Set by DeleteAll and kept until a save succeeds; it makes Save empty the store before
    // writing the dirty keys.
    bool clearAll = false;
    std::unique_ptr<SqliteStore> store;

    template <class T>
    const T* Find(std::string_view key) const {
        // A value stored under another type counts as missing: after SetInt, GetFloat on the same
        // key returns its default, with no conversion.
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    template <class V>
    void Set(std::string_view key, V&& value) {
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), PrefValue(std::forward<V>(value)));
        else
            it->second = PrefValue(std::forward<V>(value));
        MarkDirty(key);
    }

    void MarkDirty(std::string_view key) {
        // Looking first avoids building a string for a key already marked. A key set five times is
        // held once and saved once, with its latest value.
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }
};

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Prefs::~Prefs() {
    Save();
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    return std::unique_ptr<Prefs>(new Prefs(std::make_unique<Impl>()));
}

std::unique_ptr<Prefs> Prefs::OpenFolder(const std::string& folder) {
    auto impl = std::make_unique<Impl>();
    std::error_code ec;
    // With an error code this call reports failure instead of throwing, so an unusable folder
    // leads to a memory-only run.
    std::filesystem::create_directories(folder, ec);
    std::string file = (std::filesystem::path(folder) / "prefs.sqlite").string();
    if (ec) {
        Log::Warning("Prefs: the folder \"" + folder + "\" cannot be created (" + ec.message() +
                     "); keeping preferences in memory only for this run");
    } else {
        // The Impl lives on the heap, so this pointer stays valid when its owner is moved into the
        // Prefs. Loaded entries go straight into the map, not through Set, so they don't count as
        // changes.
        Impl* target = impl.get();
        impl->store = SqliteStore::Open(file, [target](std::string key, PrefValue value) {
            target->values.emplace(std::move(key), std::move(value));
        });
    }
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->Find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) {
    impl_->Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    impl_->Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    // A dirty key with no entry in the map is what tells Save to erase it from the store.
    impl_->MarkDirty(key);
}

void Prefs::DeleteAll() {
    impl_->values.clear();
    // Earlier changes are covered by the clear; only keys set after this point need writing.
    impl_->dirty.clear();
    impl_->clearAll = true;
}

void Prefs::Save() {
    Impl& m = *impl_;
    if (!m.clearAll && m.dirty.empty()) return;
    if (!m.store) {
        m.dirty.clear();
        m.clearAll = false;
        return;
    }
    SqliteStore& db = *m.store;
    bool ok = db.Begin();
    // The clear must run before the keys: DeleteAll followed by SetInt("a", 1) has to leave "a" in
    // the store.
    if (ok && m.clearAll) ok = db.EraseAll();
    for (auto it = m.dirty.begin(); ok && it != m.dirty.end(); ++it) {
        auto v = m.values.find(*it);
        ok = v == m.values.end() ? db.Erase(*it) : db.Put(*it, v->second);
    }
    if (ok) ok = db.Commit();
    if (!ok) {
        // The error is copied before the rollback, so the log shows the step that failed. The
        // dirty keys and the clear flag stay untouched, and the next save repeats the whole batch.
        std::string error = db.LastError();
        db.Rollback();
        Log::Warning("Prefs: \"" + db.file() + "\": saving failed (" + error +
                     "); the changes stay pending for the next save");
        return;
    }
    m.dirty.clear();
    m.clearAll = false;
}

bool Prefs::persistent() const {
    return impl_->store != nullptr;
}

const std::string& Prefs::file() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return impl_->store ? impl_->store->file() : none;
}

size_t Prefs::pendingCount() const {
    // A pending clear counts as one change, so DeleteAll followed by two new keys gives 3.
    return impl_->dirty.size() + (impl_->clearAll ? 1 : 0);
}

Prefs& Prefs::Current() {
    World& world = World::Current();
    if (Prefs* p = world.FindSystem<Prefs>()) return *p;
    // A world without preferences gets a memory-only set on first use, so callers need no setup.
    return Install(world, InMemory());
}

Prefs& Prefs::Install(World& world, std::unique_ptr<Prefs> prefs) {
    if (!prefs) throw InvalidOperationError("Prefs::Install needs a store (got none)");
    return world.AdoptSystem<Prefs>(std::move(prefs));
}

} // namespace engine
