// A program that does nothing: the core libraries are linked into it whole
// to show that each needs nothing above its layer.
int main() {
    return 0;
}
