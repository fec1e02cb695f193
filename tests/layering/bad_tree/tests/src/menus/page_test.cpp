// Mirrors src/menus: accepted.
