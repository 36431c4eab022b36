// A component that writes every callback it gets into a shared journal, "<object>.<Callback>".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Lines are kept in the order the callbacks ran, so a position in the list stands for a moment in
// time.
struct Journal {
    std::vector<std::string> lines;
    void Add(const engine::Component& c, const char* what) { lines.push_back(c.name() + "." + what); }
    // Lines that start with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Compares whole lines, so "Menu.Start" does not count for a longer name that begins the same
    // way.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // A missing line gives lines.size(), which is past each line present: IndexOf(a) < IndexOf(b)
    // fails when a is missing and holds when only b is.
    std::size_t IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return i;
        return lines.size();
    }
};

class Probe : public engine::Component {
public:
    explicit Probe(Journal& j) : journal(j) {}
    void Awake() override { journal.Add(*this, "Awake"); }
    void OnEnable() override { journal.Add(*this, "OnEnable"); }
    void Start() override { journal.Add(*this, "Start"); }
    void FixedUpdate() override { journal.Add(*this, "FixedUpdate"); }
    void Update() override { journal.Add(*this, "Update"); }
    void LateUpdate() override { journal.Add(*this, "LateUpdate"); }
    void OnDisable() override { journal.Add(*this, "OnDisable"); }
    void OnDestroy() override { journal.Add(*this, "OnDestroy"); }
    // Held by reference, so the journal must outlive the probe, OnDestroy included.
    Journal& journal;
};
