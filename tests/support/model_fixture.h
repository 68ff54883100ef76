#pragma once
// An experiment over a parameter table of its own, with the comma as separator.

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"

#include <gtest/gtest.h>

namespace teplo::testing {

class ModelTest : public ::testing::Test {
protected:
    struct CommaFirst {
        CommaFirst() { SetDecimalSeparator(','); }
    };

    static PlainParamTable NewTable()
    {
        PlainParamTable table;
        InitParamTable(table);
        return table;
    }

    // Compiles a text that must compile.
    void Compile(std::string (TExperiment::*setFunc)(std::string_view), std::string_view text)
    {
        ASSERT_EQ((model.*setFunc)(text), "") << text;
    }

    void InitLayers()
    {
        int code = -1;
        model.InitLayers(code);
        ASSERT_EQ(code, 0);
    }

    std::vector<double> Cur() const
    {
        std::vector<double> layer;
        for (std::int32_t i = 0; i < model.GetCount(); ++i)
            layer.push_back(model.GetCur(i));
        return layer;
    }

    std::vector<double> Prev() const
    {
        std::vector<double> layer;
        for (std::int32_t i = 0; i < model.GetCount(); ++i)
            layer.push_back(model.GetPrev(i));
        return layer;
    }

    CommaFirst comma;
    PlainParamTable params = NewTable();
    TExperiment model{params};
};

}  // namespace teplo::testing
