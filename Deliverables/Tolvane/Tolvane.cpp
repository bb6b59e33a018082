// The Tolvane plug-in library: the five entry points come with the framework;
// the units listed in CMakeLists.txt register the library's services.
