// A Java side for the tests: records every bind and call as text ("com.mirantel.Plexa.hasVideo(null)") and answers
// what the test set for "Class.method". Classes listed as missing fail to bind.
#pragma once

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/JavaCaller.h"

class FakeJavaCaller : public JavaCaller {
public:
    std::set<std::string> missingClasses;
    std::map<std::string, JavaValue> answers;  // by "Class.method"
    std::vector<std::string> binds;
    std::vector<std::string> calls;

    // `error` is written only for a missing class and must not be null then. The attempt is
    // recorded either way.
    bool BindClass(const std::string& className, std::string* error) override {
        binds.push_back(className);
        if (missingClasses.count(className) != 0) {
            *error = "java.lang.ClassNotFoundException: " + className;
            return false;
        }
        return true;
    }

    JavaResult CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args,
                          JavaType result) override {
        std::string call = className + "." + method + "(";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + Show(args[i]);
        calls.push_back(call + ")");
        JavaResult answer;
        // A call on a missing class is still recorded and still gets a value; only `ok` tells that
        // it failed.
        answer.ok = missingClasses.count(className) == 0;
        auto it = answers.find(className + "." + method);
        // An answer set by the test wins and is not checked against `result`, so the test must
        // store the matching type. Otherwise each type gets a neutral default.
        if (it != answers.end()) {
            answer.value = it->second;
        } else if (result == JavaType::Boolean) {
            answer.value = false;
        } else if (result == JavaType::String) {
            // The default string is absent, like a Java null, not empty.
            answer.value = std::optional<std::string>();
        } else if (result == JavaType::Long) {
            answer.value = std::int64_t{0};
        }
        return answer;
    }

    // The suffixes keep number types apart in the recorded text: 5 is an int, 5L a long, 0.5d a
    // double. An absent string prints as null, just like a string with that content.
    static std::string Show(const JavaValue& v) {
        if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
        if (auto n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
        if (auto n = std::get_if<std::int64_t>(&v)) return std::to_string(*n) + "L";
        if (auto d = std::get_if<double>(&v)) {
            char buffer[32];
            auto end = std::to_chars(buffer, buffer + sizeof buffer, *d).ptr;
            return std::string(buffer, end) + "d";
        }
        if (auto s = std::get_if<std::optional<std::string>>(&v)) return s->value_or("null");
        return "?";
    }
};
