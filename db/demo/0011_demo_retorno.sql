-- Demo plant: labels composed in the background, second copies, returns.
--
-- The box labels are composed after the weighing, on the label thread's
-- own connection: the demo layouts read the weighing they are for from
-- :ID_PESAGEM_DESOSSA (the station binds it) instead of the last value the
-- station's session drew, or the order's newest weighing, which by then
-- may be the next unit's.
--
-- Applied once per database after 0009, as postgres, in one transaction.

UPDATE kavro_ven.layout_exp
   SET sql = replace(sql,
                     'WHERE PD.id_pesagem_desossa = currval(''kavro_pec.sq_pesagem_desossa'')',
                     'WHERE PD.id_pesagem_desossa = COALESCE(kavro.numero_para_id(CAST(:ID_PESAGEM_DESOSSA AS numeric)),'
                     || ' currval(''kavro_pec.sq_pesagem_desossa''))')
 WHERE id_layout_exp = 2;

UPDATE kavro_ven.layout_exp
   SET sql = replace(sql,
                     'WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))',
                     'WHERE PD.id_ordem_producao = kavro.numero_para_id(CAST(:ID_ORDEM_PRODUCAO AS numeric))'
                     || ' AND (CAST(:ID_PESAGEM_DESOSSA AS numeric) IS NULL'
                     || ' OR PD.id_pesagem_desossa = kavro.numero_para_id(CAST(:ID_PESAGEM_DESOSSA AS numeric)))')
 WHERE id_layout_exp = 1;

-- Why a label is printed a second time.
INSERT INTO kavro_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
    (1, 'ETIQUETA DANIFICADA'),
    (2, 'ETIQUETA ILEGIVEL'),
    (3, 'FALHA DE IMPRESSAO')
ON CONFLICT (id_motivo_segunda_via) DO NOTHING;

-- The supervisor may print second copies; the operator may not.
UPDATE kavro_rh.funcionario SET permite_impressao_2_via = 1 WHERE upper(btrim(username)) = 'SUPERVISOR';
