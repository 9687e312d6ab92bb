/* Returns a constant; inline lets several sources include this definition. */
inline int Low() {
    return 1;
}
