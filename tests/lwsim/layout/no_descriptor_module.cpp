// A shared object without a module descriptor: the loader must report and skip it.
extern "C" {
__attribute__((visibility("default"))) int not_a_descriptor = 7;
}
