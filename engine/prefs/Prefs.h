// Stored preferences: int, float and string values with defaults, kept in one SQLite database.
// Reads see every write at once; writes reach the disk at Save() (one transaction) and when the
// store closes. A store that cannot be opened or is corrupt is moved aside (never deleted) with
// a warning, and the game starts from defaults. A read is one hash-map lookup; a key written as
// one type and read as another reads as the default.
#pragma once

#include "engine/core/World.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs : public WorldSystem {
public:
    // A store in `folder`/prefs.sqlite (the folder is created if missing).
    static std::unique_ptr<Prefs> OpenFolder(const std::string& folder);
    // A store that lives in memory only (tests).
    static std::unique_ptr<Prefs> InMemory();
    ~Prefs() override;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits every pending write in one transaction. A failed commit keeps the writes pending
    // (and logs a warning), so the next Save() tries again.
    void Save();

    // Backed by a database file (false for InMemory() or when no file could be used).
    bool persistent() const;
    // The database file ("" when not persistent).
    const std::string& file() const;
    // Writes not yet committed.
    size_t pendingCount() const;

    // The current world's store (installed with Install). A world that has none gets an
    // in-memory store on first use.
    static Prefs& Current();
    static Prefs& Install(World& world, std::unique_ptr<Prefs> prefs);

private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
