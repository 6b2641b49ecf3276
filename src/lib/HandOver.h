#pragma once
// Values one window leaves for the next: the document type a register prints, the document a
// drill-down shows, the product a picker chose. They are not part of the open company's
// state (App::state()); each subsystem keeps its own in a small struct, in a header of its
// own, so adding a value rebuilds only the files that hand it over or take it:
//
//   struct PrintHandOver : lib::HandOver<PrintHandOver> {
//       std::int32_t lngPrnTrnId = 0;   // the document to print
//   };
//   PrintHandOver::Get().lngPrnTrnId = spId;
//
// Every struct starts with its members' initial values and goes back to them when the
// program state is reset (App::resetState, between tests).

#include <functional>

namespace lib {

// Runs the function at every reset of the program state.
void OnStateReset(std::function<void()> reset);

template <class T>
class HandOver {
public:
    static T& Get()
    {
        static T* const value = [] {
            static T storage;
            OnStateReset([] { storage = T(); });
            return &storage;
        }();
        return *value;
    }
};

} // namespace lib
