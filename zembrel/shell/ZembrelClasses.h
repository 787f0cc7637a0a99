#ifndef ZEMBREL_CLASSES_H
#define ZEMBREL_CLASSES_H

// Registers the toolkit and every node, nodekit, dragger and engine class of
// zembrel with the type system, parents and part classes first.  Safe to
// call more than once: the program calls it at start-up, each test fixture
// before it builds a scene.
void initZembrelClasses();

#endif
