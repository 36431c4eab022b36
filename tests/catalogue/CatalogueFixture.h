// A headless engine with a fresh data folder and preference store, and freshly built content tables, for every
// test. Fresh() starts over within a test (for tables of cases that each need a clean profile).
#pragma once

#include <gtest/gtest.h>

#include "catalogue/ContentTable.h"
#include "profile/text/i18n.h"
#include "tests/support/EngineFixture.h"

class CatalogueFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        i18n::ResetForTests();
        content::ResetForTests();
    }

    void TearDown() override {
        content::ResetForTests();
        EngineFixture::TearDown();
    }

    void Fresh() {
        TearDown();
        SetUp();
    }
};
