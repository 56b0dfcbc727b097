#pragma once
// The key-press component: the hospital's typed-character rules, one
// instance for the whole run (objKeyPress). A rule takes the typed
// character's code and returns the code to type instead, 0 to drop it.
namespace his::components {

class KeyPress {
public:
    // Letters in upper case; every other code unchanged.
    int AllUppers(int keyAscii) const;
    // Digits and Backspace pass; any other code gives 0.
    int IsNumber(int keyAscii) const;
};

} // namespace his::components
