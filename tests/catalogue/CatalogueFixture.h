// A fresh preference store in its own temp folder and freshly built content tables, for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "catalogue/ContentTable.h"
#include "engine/store/Prefs.h"
#include "profile/text/i18n.h"

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("ringroad-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(folder);
        engine::Prefs::ResetForTests(folder);
        i18n::ResetForTests();
        content::ResetForTests();
    }

    void TearDown() override {
        content::ResetForTests();
        engine::Prefs::ResetForTests(folder);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;

private:
    static inline int counter = 0;
};
