// Points the key-value store at a fresh file for one test and closes it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TempDir.h"
#include "engine/store/UserDefault.h"

class StoreFixture : public testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::makeTempDir("gs-glimmo-store");
        ASSERT_FALSE(dir_.empty());
        engine::UserDefault::setStorePath(dir_ + "/store.sqlite");
    }
    void TearDown() override {
        engine::UserDefault::closeStore();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};
