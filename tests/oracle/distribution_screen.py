#!/usr/bin/python3
"""The values the distribution screen shows, from the model of the distribution routines in
distributions.py (their own formulas and constants, not the true functions): the result
rounded to the 10 significant digits of the display, and the value at 30 digits for Ans.

Writes distribution_screen.txt:
  value NAME SHOWN MODEL
"""
import contextlib
import io
from pathlib import Path

import mpmath

# The distributions generator prints its own table when it loads.
with contextlib.redirect_stdout(io.StringIO()):
    import distributions as d

D = d.D


def line(name, value):
    return f"value {name} {mpmath.nstr(value, 10, min_fixed=-5, max_fixed=10)} {mpmath.nstr(value, 30)}"


def main():
    rows = [
        ("DensityAt1", d.model_normal_pd(D(1), D(0), D(1))),
        ("DensityAt0", d.model_normal_pd(D(0), D(0), D(1))),
        ("Cumulative0To1", d.model_normal_cd(D(0), D(1), D(0), D(1))),
        ("Inverse0975", d.model_inverse_normal(D("0.975"), D(0), D(1), "0.975")),
        ("Binomial3Of10", d.model_binomial_pd(D(3), D(10), D("0.5"))),
        ("BinomialCumulative3Of10", d.model_binomial_cd(D(3), D(10), D("0.5"))),
        ("Poisson2Lambda3", d.model_poisson_pd(D(2), D(3))),
        ("PoissonCumulative2Lambda3", d.model_poisson_cd(D(2), D(3))),
        ("Poisson0Lambda2", d.model_poisson_pd(D(0), D(2))),
        ("PoissonCumulative5Lambda2", d.model_poisson_cd(D(5), D(2))),
        ("BinomialList0", d.model_binomial_pd(D(0), D(10), D("0.3"))),
        ("BinomialList1", d.model_binomial_pd(D(1), D(10), D("0.3"))),
        ("BinomialList2", d.model_binomial_pd(D(2), D(10), D("0.3"))),
    ]
    Path(__file__).with_suffix(".txt").write_text("\n".join(line(n, v) for n, v in rows) + "\n")


if __name__ == "__main__":
    main()
