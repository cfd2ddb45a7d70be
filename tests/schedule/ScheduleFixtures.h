/*
 * Builds the JSON for schedule days and their matches, so that tests can serve schedule files from
 * the loopback server.
 */
#pragma once

#include "platform/foundation/Json.h"

#include <string>

namespace scheduletest {

// A schedule day object as the schedule files carry it.
inline fnd::Json scheduleDay(const std::string& date, const fnd::Json& entries) {
    return {{"formatDate", date}, {"date", date + " 星期"}, {"list", entries}};
}

inline fnd::Json scheduleMatch(int id, const std::string& title, const std::string& label,
                               const std::string& type = "football") {
    // The labels go under "lable", the key an entry falls back to when it has no "label". The id
    // also forms the url.
    return {{"id", id}, {"title", title}, {"lable", label}, {"type", type}, {"sdate", "2026-12-13"}, {"time", "19:30"},
            {"home_team", "红星"}, {"visit_team", "蓝河"}, {"url", "/quorvex/" + std::to_string(id) + ".htm"}};
}

}  // namespace scheduletest
