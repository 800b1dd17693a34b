#pragma once
// Big-number text: every amount of the game is a 64-bit float that can grow past 10^300 and is
// shown as at most four digits followed by a letter code for its number of digits.
#include <string>

// The letter code of a digit count: member d is "num_" + the code, "a" for 5 digits up to "z"
// for 30, then "aa" for 31 up to "kz" for 316, with no gaps.
enum class enumNumber : int {
  num_a = 5, num_b, num_c, num_d, num_e, num_f, num_g, num_h, num_i, num_j, num_k, num_l, num_m,
  num_n, num_o, num_p, num_q, num_r, num_s, num_t, num_u, num_v, num_w, num_x, num_y, num_z,
  num_aa, num_ab, num_ac, num_ad, num_ae, num_af, num_ag, num_ah, num_ai, num_aj, num_ak, num_al, num_am,
  num_an, num_ao, num_ap, num_aq, num_ar, num_as, num_at, num_au, num_av, num_aw, num_ax, num_ay, num_az,
  num_ba, num_bb, num_bc, num_bd, num_be, num_bf, num_bg, num_bh, num_bi, num_bj, num_bk, num_bl, num_bm,
  num_bn, num_bo, num_bp, num_bq, num_br, num_bs, num_bt, num_bu, num_bv, num_bw, num_bx, num_by, num_bz,
  num_ca, num_cb, num_cc, num_cd, num_ce, num_cf, num_cg, num_ch, num_ci, num_cj, num_ck, num_cl, num_cm,
  num_cn, num_co, num_cp, num_cq, num_cr, num_cs, num_ct, num_cu, num_cv, num_cw, num_cx, num_cy, num_cz,
  num_da, num_db, num_dc, num_dd, num_de, num_df, num_dg, num_dh, num_di, num_dj, num_dk, num_dl, num_dm,
  num_dn, num_do, num_dp, num_dq, num_dr, num_ds, num_dt, num_du, num_dv, num_dw, num_dx, num_dy, num_dz,
  num_ea, num_eb, num_ec, num_ed, num_ee, num_ef, num_eg, num_eh, num_ei, num_ej, num_ek, num_el, num_em,
  num_en, num_eo, num_ep, num_eq, num_er, num_es, num_et, num_eu, num_ev, num_ew, num_ex, num_ey, num_ez,
  num_fa, num_fb, num_fc, num_fd, num_fe, num_ff, num_fg, num_fh, num_fi, num_fj, num_fk, num_fl, num_fm,
  num_fn, num_fo, num_fp, num_fq, num_fr, num_fs, num_ft, num_fu, num_fv, num_fw, num_fx, num_fy, num_fz,
  num_ga, num_gb, num_gc, num_gd, num_ge, num_gf, num_gg, num_gh, num_gi, num_gj, num_gk, num_gl, num_gm,
  num_gn, num_go, num_gp, num_gq, num_gr, num_gs, num_gt, num_gu, num_gv, num_gw, num_gx, num_gy, num_gz,
  num_ha, num_hb, num_hc, num_hd, num_he, num_hf, num_hg, num_hh, num_hi, num_hj, num_hk, num_hl, num_hm,
  num_hn, num_ho, num_hp, num_hq, num_hr, num_hs, num_ht, num_hu, num_hv, num_hw, num_hx, num_hy, num_hz,
  num_ia, num_ib, num_ic, num_id, num_ie, num_if, num_ig, num_ih, num_ii, num_ij, num_ik, num_il, num_im,
  num_in, num_io, num_ip, num_iq, num_ir, num_is, num_it, num_iu, num_iv, num_iw, num_ix, num_iy, num_iz,
  num_ja, num_jb, num_jc, num_jd, num_je, num_jf, num_jg, num_jh, num_ji, num_jj, num_jk, num_jl, num_jm,
  num_jn, num_jo, num_jp, num_jq, num_jr, num_js, num_jt, num_ju, num_jv, num_jw, num_jx, num_jy, num_jz,
  num_ka, num_kb, num_kc, num_kd, num_ke, num_kf, num_kg, num_kh, num_ki, num_kj, num_kk, num_kl, num_km,
  num_kn, num_ko, num_kp, num_kq, num_kr, num_ks, num_kt, num_ku, num_kv, num_kw, num_kx, num_ky, num_kz,
};

// The letter code of a digit count ("a" for 5, "aa" for 31); empty below 5 digits.
std::string LetterCodeOf(int digits);

// The big-number text of an amount (below 10^15 cut to an integer: whole under five digits,
// else its first four digits cut; from 10^15 its first four significant digits rounded). A
// negative amount reads as "-" and the text of its absolute value.
std::string BigNumberText(double dNumber);
