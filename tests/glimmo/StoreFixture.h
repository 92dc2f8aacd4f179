// Points the key-value store at a fresh file for one test and closes it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/store/UserDefault.h"

class StoreFixture : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gs-glimmo-store-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_NE(fd, -1);
        close(fd);
        std::remove(pattern);
        path_ = pattern;
        engine::UserDefault::setStorePath(path_);
    }
    void TearDown() override {
        engine::UserDefault::closeStore();
        std::remove(path_.c_str());
    }

private:
    std::string path_;
};
