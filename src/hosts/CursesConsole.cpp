// The curses host is being built.
