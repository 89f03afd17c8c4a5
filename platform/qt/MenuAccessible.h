#pragma once
// What assistive technology is told of a menu item. A caption carries the
// item's key after a tab ("&New\tCtrl+N") so that the menu shows it; a screen
// reader is given the caption without it and without the access letter's "&"
// ("New"), and the key apart, as the item's key binding.

// Gives every item of a menu and of the menu bar its interface; installed once.
void installMenuItemAccessible();
