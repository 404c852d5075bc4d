#pragma once
#include <set>

// The rows and columns on which a strip blast runs on one board, so that one line carries one blast
// at a time however many strips on it go off together. A trio blast marks its neighbours too.
struct LineBlastMarks {
    std::set<int> rows;
    std::set<int> columns;

    std::set<int>& of(bool horizontal) { return horizontal ? rows : columns; }
    bool empty() const { return rows.empty() && columns.empty(); }
};
