"""The absorption coefficient and the band-edge fits, against values worked out by hand and
with numpy."""
import numpy
import pytest

import lumo


def ten_points():
    return lumo.Spectrum(numpy.array([.05, .1, .2, .3, .4, .5, .6, .7, .8, .9]), 400, 500)


def test_alpha_over_the_marked_points_where_they_were_measured():
    a = lumo.absorption(ten_points(), left_nm=420, right_nm=470, thickness_um=100, index=3.5)
    assert (a.first, a.last) == (3, 8)
    numpy.testing.assert_allclose(a.alpha[:5], [116.2023, 76.7911, 49.5509, 29.1057, 13.0285],
                                  rtol=0, atol=1e-4)
    assert abs(a.alpha[5]) < 1e-5
    numpy.testing.assert_allclose(
        a.energy, [2.952381, 2.883721, 2.818182, 2.755556, 2.695652, 2.638298], rtol=1e-6)
    # Independently: point i at 400 + (i - 1) 10 nm, E = 1240 / λ, as 32-bit floats.
    lam = 400 + numpy.arange(2, 8) * 10.0
    numpy.testing.assert_array_equal(a.energy, (1240 / lam).astype(numpy.float32))


def test_a_sample_that_is_not_transparent_at_the_mark():
    a = lumo.absorption(ten_points(), left_nm=420, right_nm=470, thickness_um=100, index=3.5,
                        transmittance=.5)
    numpy.testing.assert_allclose(
        a.alpha, [121.6118, 82.0869, 54.6989, 34.0806, 17.8140, 4.5872], rtol=0, atol=1e-4)


def test_a_zero_transmittance_is_refused_whole():
    s = ten_points()
    s.intensity[4] = 0
    with pytest.raises(lumo.ArgumentError) as raised:
        lumo.absorption(s, left_nm=420, right_nm=470, thickness_um=100, index=3.5)
    assert raised.value.number == 11 and isinstance(raised.value, ValueError)


@pytest.mark.parametrize("reversed_range", [False, True])
def test_marks_are_taken_in_either_order(reversed_range):
    s = ten_points()
    if reversed_range:  # a spectrum scanned from 500 down to 400 nm
        s = lumo.Spectrum(s.intensity[::-1], 500, 400)
    marks = (420, 470) if not reversed_range else (480, 430)
    one = lumo.absorption(s, left_nm=marks[0], right_nm=marks[1], thickness_um=100, index=3.5)
    other = lumo.absorption(s, left_nm=marks[1], right_nm=marks[0], thickness_um=100, index=3.5)
    assert len(one) == 6 and (one.first, one.last) == (other.first, other.last)
    numpy.testing.assert_array_equal(one.alpha, other.alpha)
    numpy.testing.assert_array_equal(one.energy, other.energy)
    lumo.band_gap(other, from_ev=2.6, to_ev=3.0)  # and the next call has its points


@pytest.mark.parametrize("kw", [dict(left_nm=numpy.nan), dict(right_nm=numpy.inf),
                                dict(thickness_um=numpy.nan), dict(index=numpy.inf),
                                dict(transmittance=numpy.nan)])
def test_a_mark_or_a_constant_that_is_not_a_number_is_refused(kw):
    args = dict(left_nm=420, right_nm=470, thickness_um=100, index=3.5) | kw
    with pytest.raises(ValueError, match="finite"):
        lumo.absorption(ten_points(), **args)


def test_results_are_read_only_and_pickle():
    import pickle
    a = lumo.absorption(ten_points(), left_nm=420, right_nm=470, thickness_um=100, index=3.5)
    for name in ["energy", "alpha", "intensity"]:
        assert not getattr(a, name).flags.writeable, name
    back = pickle.loads(pickle.dumps(a))
    for name in ["energy", "alpha", "intensity", "first", "last", "energy_min", "energy_max",
                 "alpha_max"]:
        numpy.testing.assert_array_equal(getattr(back, name), getattr(a, name))
    e, y = edge()
    fit = lumo.band_gap(lumo.Absorption(e, numpy.sqrt(numpy.clip(y, 0, None))), from_ev=1.5775,
                        to_ev=1.6625)
    again = pickle.loads(pickle.dumps(fit))
    assert (again.value, again.sigma, again.tauc, again.tauc_sigma, again.points, again.lines,
            again.kind) == (fit.value, fit.sigma, fit.tauc, fit.tauc_sigma, fit.points,
                            fit.lines, fit.kind)
    assert "Absorption(points 3..8" in repr(a) and "<table>" in a._repr_html_()
    assert "tauc=" in repr(fit) and "Tauc gap" in fit._repr_html_()


def test_an_absorption_from_arrays_refuses_what_is_not_a_number():
    with pytest.raises(ValueError, match="valor no numérico \\(NaN\\) en el punto 2"):
        lumo.Absorption([1.5, 1.6], [10.0, numpy.nan])


def edge():
    k = numpy.arange(41)
    e = (1.5 + .005 * k).astype(numpy.float32).astype(float)
    y = numpy.where(e > 1.55, 1e9 * (e - 1.55), 0) + numpy.where(k % 2 == 1, 2e6, -2e6)
    return e, y


@pytest.mark.parametrize("lo,hi,n,gap,sigma", [
    (1.5775, 1.6625, 17, 1.550118, .001558),
    (1.5975, 1.7025, 21, 1.550095, .001580),
    (1.5725, 1.5875, 3, 1.549333, .014289)])
def test_the_gap_from_the_square_plot(lo, hi, n, gap, sigma):
    e, y = edge()
    alpha = numpy.sqrt(numpy.clip(y, 0, None))
    fit = lumo.band_gap(lumo.Absorption(e, alpha), from_ev=lo, to_ev=hi, plot="square")
    assert fit.points == n
    assert fit.value == pytest.approx(gap, abs=1e-6)
    assert fit.sigma == pytest.approx(sigma, abs=1e-6)
    # numpy's own line through the same points
    inside = (e >= lo) & (e <= hi)
    b, a = numpy.polyfit(e[inside], alpha[inside] ** 2, 1)
    assert fit.value == pytest.approx(-a / b, rel=1e-9)
    # and through the Tauc form (αE)², with the σ of the crossing of a least-squares line
    x, t = e[inside], (alpha[inside] * e[inside]) ** 2
    b, a = numpy.polyfit(x, t, 1)
    s2 = ((t - a - b * x) ** 2).sum() / (len(x) - 2)
    x0 = -a / b
    sx0 = numpy.sqrt(s2) / abs(b) * numpy.sqrt(1 / len(x) + (x0 - x.mean()) ** 2
                                               / ((x - x.mean()) ** 2).sum())
    assert fit.tauc == pytest.approx(x0, rel=1e-9)
    assert fit.tauc_sigma == pytest.approx(sx0, rel=1e-6)
    assert fit.kind == "square" and "(Alfa E)^2" in fit.lines[0]


def test_the_urbach_energy_of_a_tail():
    k = numpy.arange(41)
    e = (1.5 + .005 * k).astype(numpy.float32).astype(float)
    log_alpha = 3 + (e - 1.6) / (.025 * numpy.log(10)) + numpy.where(k % 2 == 1, .01, -.01)
    fit = lumo.urbach_energy(lumo.Absorption(e, 10 ** log_alpha), from_ev=1.5475, to_ev=1.6025)
    assert fit.value == pytest.approx(25.000, abs=5e-3)
    assert fit.sigma == pytest.approx(.302, abs=1e-3)
    assert fit.tauc is None and fit.tauc_sigma is None
